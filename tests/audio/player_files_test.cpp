// SPDX-License-Identifier: GPL-3.0-or-later
// Files of every kind, good and bad: each playable one at its pitch and length, each broken one silent and soon
// reported stopped, none blocking the caller or crashing the engine.

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/audio/sample_decoder.h"
#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

enum class Expect { Plays, Fails, Ends };

struct FileCase {
    const char* name;
    Expect expect;
    // Makes the file (or not) at path; returns its length in seconds and its tone's frequency when it plays.
    std::function<void(const std::string& path)> make;
    double seconds = 0.0;
    double hz = 0.0;
};

void toneFile(const std::string& path, int rate, int channels, double seconds, double hz, int format = 0)
{
    writeSound(path, rate, channels, static_cast<long>(seconds * rate), sine(hz, 0.5, rate), format);
}

// A 16-bit mono WAV written byte by byte, so that its header can claim a rate no encoder would write.
void wavClaimingRate(const std::string& path, std::uint32_t rate, int frames = 64)
{
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    file.write("RIFF", 4), u32(36 + dataBytes), file.write("WAVEfmt ", 8), u32(16);
    u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    file.write("data", 4), u32(dataBytes);
    for (int i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(i % 2 ? 8000 : -8000));
}

void cut(const std::string& path, double keep)
{
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * keep));
}

void scramble(const std::string& path)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0, std::ios::end);
    const auto size = static_cast<long>(file.tellg());
    unsigned state = 12345;
    for (long at = size / 4; at < size * 3 / 4; at += 7) {
        state = state * 1103515245u + 12345u;
        file.seekp(at);
        file.put(static_cast<char>(state >> 16));
    }
}

const FileCase fileCases[] = {
    {"missing.mp3", Expect::Fails, [](const std::string&) {}},
    {"a folder.mp3", Expect::Fails, [](const std::string& p) { std::filesystem::create_directory(p); }},
    {"empty.mp3", Expect::Fails, [](const std::string& p) { std::ofstream{p}; }},
    {"text.mp3", Expect::Fails, [](const std::string& p) { writeText(p, "not a sound, just words\n"); }},
    {"fifo.mp3", Expect::Fails, [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
    {"no frames.wav", Expect::Fails, [](const std::string& p) { toneFile(p, 44100, 2, 0.0, 440.0); }},
    {"mono.wav", Expect::Plays, [](const std::string& p) { toneFile(p, 44100, 1, 0.5, 440.0); }, 0.5, 440.0},
    {"six channels.wav", Expect::Plays, [](const std::string& p) { toneFile(p, 44100, 6, 0.5, 440.0); }, 0.5, 440.0},
    {"8 kHz.wav", Expect::Plays, [](const std::string& p) { toneFile(p, 8000, 2, 0.5, 440.0); }, 0.5, 440.0},
    {"1 Hz.wav", Expect::Fails, [](const std::string& p) { wavClaimingRate(p, 1); }},
    {"192 kHz.wav", Expect::Plays, [](const std::string& p) { toneFile(p, 192000, 2, 0.5, 440.0); }, 0.5, 440.0},
    {"stereo.mp3", Expect::Plays, [](const std::string& p) { writeMp3(p, 44100, 2, 22050, sine(440.0, 0.5)); }, 0.5,
     440.0},
    {"name with spaces & ünïcödé 音.mp3", Expect::Plays,
     [](const std::string& p) { writeMp3(p, 44100, 2, 22050, sine(440.0, 0.5)); }, 0.5, 440.0},
    {"truncated.mp3", Expect::Ends,
     [](const std::string& p) {
         writeMp3(p, 44100, 2, 44100, sine(440.0, 0.5));
         cut(p, 0.5);
     },
     1.0, 440.0},
    {"corrupt.mp3", Expect::Ends,
     [](const std::string& p) {
         writeMp3(p, 44100, 2, 44100, sine(440.0, 0.5));
         scramble(p);
     },
     1.0, 0.0},
};

class FileTest : public EngineTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileTest, PlaysAtPitchAndLengthOrFailsQuietly)
{
    const FileCase& c = GetParam();
    const std::string path = files.path(c.name);
    c.make(path);
    MediaPlayer& p = player(11);
    p.settings.setVolume(100);
    p.setURL(path);  // returns at once whatever the file; the loader answers
    settle();
    const auto out = renderSeconds(c.seconds + 0.5);
    switch (c.expect) {
    case Expect::Fails:
        EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
        EXPECT_EQ(soundingFrames(out), 0);
        break;
    case Expect::Plays: {
        EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
        const long expectedFrames = static_cast<long>(c.seconds * Rate);
        EXPECT_NEAR(soundingFrames(out), expectedFrames, expectedFrames * 0.01);
        EXPECT_NEAR(zeroCrossingHz(out, 0, 441, expectedFrames - 441, Rate), c.hz, c.hz * 0.005);
        EXPECT_NEAR(zeroCrossingHz(out, 1, 441, expectedFrames - 441, Rate), c.hz, c.hz * 0.005);
        EXPECT_GT(rms(out, 0, 441, expectedFrames - 441), 0.3);
        break;
    }
    case Expect::Ends:
        // Whatever the broken file yields, it stops by itself and leaves the mix sane.
        EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
        EXPECT_LE(soundingFrames(out), static_cast<long>(c.seconds * Rate * 1.05));
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
        break;
    }
    // The engine goes on working for the next file.
    const std::string good = files.path("after.wav");
    toneFile(good, 44100, 2, 0.1, 441.0);
    p.setURL(good);
    settle();
    EXPECT_NEAR(soundingFrames(render(8820)), 4410, 2);
}

INSTANTIATE_TEST_SUITE_P(Files, FileTest, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The decoder refuses a rate that its converter cannot take, at open, before it makes any buffer for it: a
// 172-byte file claiming 1 Hz used to make the loader take 1.5 GB, for silence.
TEST(DecoderRates, ARateBeyondTheConvertersReachIsRefusedAtOpen)
{
    struct Case {
        std::uint32_t rate;
        bool opens;
    };
    TempFolder files;
    // 44100 / 256 = 172.3: the converter takes ratios up to 256.
    for (const Case c :
         {Case{1, false}, Case{100, false}, Case{172, false}, Case{173, true}, Case{8000, true}, Case{44100, true}}) {
        SCOPED_TRACE(c.rate);
        const std::string path = files.path(std::to_string(c.rate) + ".wav");
        wavClaimingRate(path, c.rate);
        SampleDecoder decoder(44100);
        std::string error;
        EXPECT_EQ(decoder.open(path, error), c.opens) << error;
        if (!c.opens) {
            EXPECT_NE(error.find(std::to_string(c.rate) + " Hz"), std::string::npos) << error;
        }
    }
}

// A 44.1 kHz file on a 48 kHz device keeps its length and pitch.
class RateTest : public EngineTest {
protected:
    RateTest() : EngineTest(48000) {}
};

TEST_F(RateTest, AFileAtAnotherRateKeepsItsLengthAndPitch)
{
    const std::string path = files.path("cd rate.wav");
    toneFile(path, 44100, 2, 1.0, 1000.0);
    MediaPlayer& p = player(0);
    p.settings.setVolume(100);
    p.setURL(path);
    settle();
    const auto out = render(60000);
    EXPECT_NEAR(soundingFrames(out), 48000, 48);
    EXPECT_NEAR(zeroCrossingHz(out, 0, 480, 47520, 48000), 1000.0, 0.5);
    EXPECT_NEAR(rms(out, 0, 4800, 43200), 0.5 / std::sqrt(2.0), 0.01);
}

}  // namespace
}  // namespace pad::test
