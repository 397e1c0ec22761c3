// SPDX-License-Identifier: GPL-3.0-or-later
// A take of what the pads play: the frames the engine mixed, exactly, in the take's format. A take is compared
// with an offline render of the same starts on a second engine; the engine's own periods are 10 ms at both rates,
// so starts land on the same instants at 44100 and 48000 Hz.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/audio/mix_tap.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample_loader.h"
#include "platform/audio/silent_clock_device.h"
#include "platform/api/media_player.h"
#include "platform/mci/mix_capture_source.h"
#include "platform/mci/record_source.h"
#include "tests/audio/sound_files.h"
#include "tests/mci/mci_test_support.h"

namespace pad::test {
namespace {

constexpr int TakeRate = 44100;
constexpr std::size_t Block = 1024;

// Two pads: a looping 440 Hz tone from the start, a 1 kHz one-shot that enters at 0.3 s, the loop stopped at 0.9 s.
struct Sequence {
    std::string tone;
    std::string shot;
};

Sequence writeSequenceFiles(const TempFolder& files)
{
    Sequence s{files.path("tone.wav"), files.path("shot.wav")};
    writeSound(s.tone, 44100, 2, 44100, sine(440, 0.6));
    writeSound(s.shot, 44100, 1, 22050, sine(1000, 0.8));
    return s;
}

class Pads {
public:
    explicit Pads(AudioEngine& engine) : m_engine(engine), m_loop(engine, 0), m_shot(engine, 1) {}

    // Renders one second through the device, with the starts and the stop on their instants.
    std::vector<float> play(ManualDevice& device, const Sequence& files)
    {
        const int rate = device.sampleRate();
        std::vector<float> all;
        const auto renderUntil = [&](double seconds) {
            const long frames = std::lround(seconds * rate) - static_cast<long>(all.size() / 2);
            const std::vector<float> part = device.render(static_cast<int>(frames));
            all.insert(all.end(), part.begin(), part.end());
        };
        m_loop.settings.setMode("loop", true);
        m_loop.setURL(files.tone);
        m_engine.loader().waitIdle();
        renderUntil(0.3);
        m_shot.settings.setBalance(-50);
        m_shot.setURL(files.shot);
        m_engine.loader().waitIdle();
        renderUntil(0.9);
        m_loop.close();
        renderUntil(1.0);
        return all;
    }

private:
    AudioEngine& m_engine;
    MediaPlayer m_loop;
    MediaPlayer m_shot;
};

std::vector<int16_t> readTake(MixCaptureSource& source, std::size_t frames)
{
    std::vector<int16_t> take(frames * 2);
    const auto bytes = std::as_writable_bytes(std::span(take));
    for (std::size_t at = 0; at < frames; at += Block) {
        const std::size_t n = std::min(Block, frames - at);
        EXPECT_TRUE(source.read(bytes.subspan(at * 4, n * 4)));
    }
    return take;
}

WaveFormat takeFormat()
{
    return WaveFormat{TakeRate, 16, 2};
}

// The sequence rendered offline at the take's rate, and a take of it from an engine at `engineRate` (periods of
// 10 ms): what the engine rendered and what the take holds of it, frame for frame.
struct Compared {
    std::vector<float> rendered;
    std::vector<int16_t> take;
    uint64_t dropped = 0;
};

Compared renderAndTake(int engineRate, std::size_t framesLessAtEnd = 0)
{
    TempFolder files;
    const Sequence sequence = writeSequenceFiles(files);
    Compared compared;
    AudioEngine reference(std::make_unique<ManualDevice>(TakeRate, TakeRate / 100));
    compared.rendered = Pads(reference).play(static_cast<ManualDevice&>(reference.device()), sequence);

    AudioEngine engine(std::make_unique<ManualDevice>(engineRate, engineRate / 100));
    MixTap tap;
    engine.voiceMixer().setTap(&tap);
    MixCaptureSource source(tap, Block);
    EXPECT_TRUE(source.open(takeFormat()));
    Pads(engine).play(static_cast<ManualDevice&>(engine.device()), sequence);
    compared.take = readTake(source, compared.rendered.size() / 2 - framesLessAtEnd);
    compared.dropped = tap.droppedFrames();
    return compared;
}

TEST(MixTake, HoldsExactlyWhatTheEngineMixedAtItsOwnRate)
{
    const Compared compared = renderAndTake(TakeRate);
    const std::vector<float>& rendered = compared.rendered;
    const std::vector<int16_t>& take = compared.take;
    EXPECT_EQ(compared.dropped, 0u);

    // Only the quantisation and its dither stand between the two: at most a step and a half either way, with no
    // offset. One frame of shift would miss by thousands of steps on these tones.
    int worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < take.size(); ++i) {
        const double expected = static_cast<double>(rendered[i]) * 32767.0;
        const double error = take[i] - expected;
        worst = std::max(worst, static_cast<int>(std::ceil(std::fabs(error))));
        sum += error;
    }
    EXPECT_LE(worst, 2);
    EXPECT_LT(std::fabs(sum / static_cast<double>(take.size())), 0.05);
    // And the music is there: the loop's level before the shot, the shot's on the left only.
    EXPECT_GT(*std::max_element(take.begin(), take.begin() + 2 * 13000), 0.6 * 0.25 * 32767 * 0.95);
}

TEST(MixTake, FromAnEngineAt48kHzIsConvertedWithinTheDithersNoise)
{
    // The converter holds back a few frames of its filter: compare what it has given, less the last blocks.
    const Compared compared = renderAndTake(48000, 2 * Block);
    const std::vector<float>& rendered = compared.rendered;
    const std::vector<int16_t>& take = compared.take;
    const std::size_t frames = take.size() / 2;

    double errorEnergy = 0;
    double signalEnergy = 0;
    for (std::size_t i = 0; i < frames * 2; ++i) {
        const double expected = static_cast<double>(rendered[i]) * 32767.0;
        errorEnergy += (take[i] - expected) * (take[i] - expected);
        signalEnergy += expected * expected;
    }
    const double errorSteps = std::sqrt(errorEnergy / static_cast<double>(frames * 2));
    const double signalToError = 10 * std::log10(signalEnergy / errorEnergy);
    std::printf("48 kHz take against a 44.1 kHz render: error %.2f steps RMS, %.1f dB below the music\n", errorSteps,
                signalToError);
    // Dither alone is about 0.7 steps RMS; the two conversions (44.1 to 48 kHz at load, back at the take) add
    // their own small error, most of it at the starts and the stop where the signal changes at once.
    EXPECT_LT(errorSteps, 1.5);
    EXPECT_GT(signalToError, 66.0);
}

TEST(MixTake, OpensOnlyWhereAnEngineFeedsTheTapAndInFormatsItRecords)
{
    MixTap unfed;
    MixCaptureSource alone(unfed, Block);
    EXPECT_FALSE(alone.open(takeFormat()));

    AudioEngine engine(std::make_unique<ManualDevice>(TakeRate, 441));
    MixTap tap;
    engine.voiceMixer().setTap(&tap);
    MixCaptureSource odd(tap, Block);
    EXPECT_FALSE(odd.open(WaveFormat{TakeRate, 12, 2}));
    MixCaptureSource mono(tap, Block);
    EXPECT_TRUE(mono.open(WaveFormat{TakeRate, 16, 1}));
    engine.voiceMixer().setTap(nullptr);
    EXPECT_FALSE(tap.fed());
}

TEST(MixTake, TheTapKeepsNothingWhileNobodyListensAndTheOutputKeepsRunningWhileSomebodyDoes)
{
    AudioEngine engine(std::make_unique<ManualDevice>(TakeRate, 441));
    MixTap tap;
    engine.voiceMixer().setTap(&tap);
    auto& device = static_cast<ManualDevice&>(engine.device());
    EXPECT_FALSE(engine.voiceMixer().tapListening());
    device.render(4410);
    std::vector<float> out(4410 * 2);
    EXPECT_EQ(tap.read(out.data(), 4410), 0u);
    {
        MixCaptureSource source(tap, Block);
        ASSERT_TRUE(source.open(takeFormat()));
        EXPECT_TRUE(engine.voiceMixer().tapListening());
        device.render(441);
        EXPECT_EQ(tap.read(out.data(), 4410), 441u);
    }
    EXPECT_FALSE(engine.voiceMixer().tapListening());
}

TEST(MixTake, AFullRingDropsAndCountsRatherThanWaits)
{
    MixTap tap;
    tap.listen();
    std::vector<float> period(2 * 4096, 0.25f);
    const std::size_t periods = MixTap::CapacityFrames / 4096 + 3;
    for (std::size_t i = 0; i < periods; ++i)
        tap.write(period.data(), 4096, TakeRate);
    EXPECT_EQ(tap.droppedFrames(), periods * 4096 - MixTap::CapacityFrames);
    std::vector<float> out(2 * 4096);
    std::size_t kept = 0;
    while (const std::size_t got = tap.read(out.data(), 4096))
        kept += got;
    EXPECT_EQ(kept, MixTap::CapacityFrames);
}

// With no sound device at all the engine runs on its silent clock, and a take through the recorder's own command
// strings still holds what the pads played.
TEST(MixTake, ThroughTheRecorderOnTheSilentClock)
{
    TempFolder files;
    const std::string tone = files.path("tone.wav");
    writeSound(tone, 44100, 2, 44100, sine(440, 0.8));
    AudioEngine engine(std::make_unique<SilentClockDevice>(TakeRate, 256));
    engine.voiceMixer().setTap(&MixTap::program());
    setRecordSource(RecordSource::PadMix);
    ScratchFolder scratch;
    MediaPlayer pad(engine, 0);
    pad.settings.setMode("loop", true);
    pad.setURL(tone);

    ASSERT_EQ(startRecorderTake(), MciOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_EQ(mci("stop capture"), MciOk);
    ASSERT_EQ(mci("save capture mix.WAV"), MciOk);
    mci("close capture");
    setRecordSource(RecordSource::SoundInput);
    engine.voiceMixer().setTap(nullptr);

    const WavSamples saved = readWavSamples((scratch.path() / "mix.WAV").string());
    EXPECT_EQ(saved.info.samplerate, 44100);
    EXPECT_EQ(saved.info.channels, 2);
    ASSERT_GT(saved.info.frames, 44100);
    // The tone at volume 50 (a quarter of its amplitude) after the first few blocks: level and pitch.
    long crossings = 0;
    double energy = 0;
    const long from = 4410, to = 4410 + 44100;
    for (long f = from; f < to; ++f) {
        const double v = saved.samples[static_cast<std::size_t>(f) * 2] / 32767.0;
        energy += v * v;
        if ((saved.samples[static_cast<std::size_t>(f) * 2] >= 0) !=
            (saved.samples[static_cast<std::size_t>(f + 1) * 2] >= 0))
            ++crossings;
    }
    EXPECT_NEAR(std::sqrt(energy / (to - from)), 0.8 * 0.25 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(crossings / 2.0, 440.0, 3.0);
}

}  // namespace
}  // namespace pad::test
