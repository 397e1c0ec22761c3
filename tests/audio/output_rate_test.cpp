// SPDX-License-Identifier: GPL-3.0-or-later
// The output runs at its sink's own rate, so that the server converts nothing, while samples keep their pitch: the
// default kit is 44.1 kHz and is converted at load for a 48 kHz sink. When the sink under the stream changes rate,
// the mix follows it once nothing plays. Against sound servers of the test's own, with sinks at chosen rates.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/reconnecting_output.h"
#include "platform/api/media_player.h"
#include "tests/audio/monitor_recording.h"
#include "tests/audio/private_server.h"
#include "tests/audio/sound_files.h"
#include "tests/audio/within.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

// The rate of the program's stream as the server holds it, from pactl's sample line ("float32le 2ch 48000Hz").
int streamRateAtServer()
{
    int rate = 0;
    if (FILE* pipe = ::popen("pactl list sink-inputs 2>/dev/null", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            char format[64];
            int channels = 0;
            if (std::sscanf(line, " Sample %*s %63s %dch %dHz", format, &channels, &rate) == 3)
                break;
        }
        ::pclose(pipe);
    }
    return rate;
}

// The default sink's rate as the server runs it ("0<TAB>padsink<TAB>...<TAB>s16le 2ch 44100Hz<TAB>IDLE").
int sinkRateAtServer()
{
    int rate = 0;
    if (FILE* pipe = ::popen("pactl list short sinks 2>/dev/null", "r")) {
        char line[512];
        while (rate == 0 && std::fgets(line, sizeof line, pipe)) {
            const std::string text(line);
            const auto hz = text.find("Hz");
            const auto space = text.rfind(' ', hz);
            if (hz != std::string::npos && space != std::string::npos)
                rate = std::atoi(text.substr(space + 1, hz - space - 1).c_str());
        }
        ::pclose(pipe);
    }
    return rate;
}

// PipeWire runs every sink at its graph's rate: a sink at another rate cannot be made there.
bool sinksKeepTheGraphsRate()
{
    const char* stack = std::getenv("PAD_SOUND_STACK");
    return stack && std::string(stack) == "pipewire";
}

// Each line that a command prints.
std::vector<std::string> linesOf(const char* command)
{
    std::vector<std::string> lines;
    if (FILE* pipe = ::popen(command, "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            lines.emplace_back(line);
        ::pclose(pipe);
    }
    return lines;
}

// The name of the sink the program's stream plays on ("Sink: 1" there, "1<TAB>card48<TAB>..." in the sinks).
std::string streamSink()
{
    int index = -1;
    for (const std::string& line : linesOf("pactl list sink-inputs 2>/dev/null"))
        if (std::sscanf(line.c_str(), " Sink: %d", &index) == 1)
            break;
    for (const std::string& line : linesOf("pactl list short sinks 2>/dev/null")) {
        int at = -1;
        char name[256];
        if (std::sscanf(line.c_str(), "%d %255s", &at, name) == 2 && at == index)
            return name;
    }
    return {};
}

// A tone of 1000 Hz at the kit's rate, played on the slot; its pitch as heard at the monitor at the sink's rate.
double heardPitch(AudioEngine& engine, const std::string& tone, int sinkRate)
{
    MonitorRecording monitor(1.5, sinkRate);
    std::this_thread::sleep_for(300ms);
    MediaPlayer player(engine, 0);
    player.settings.setVolume(100);
    player.setURL(tone);
    const auto heard = monitor.collect();
    long start = 0;
    const long frames = static_cast<long>(heard.size() / 2);
    while (start < frames && std::fabs(heard[static_cast<std::size_t>(start * 2)]) < 0.05f)
        ++start;
    const long from = start + sinkRate / 10;
    const long to = from + sinkRate / 2;
    if (to > frames)
        return 0.0;
    return zeroCrossingHz(heard, 0, from, to, sinkRate);
}

class SinkRate : public ::testing::TestWithParam<int> {};

TEST_P(SinkRate, TheStreamRunsAtTheSinksRateAndAKitSampleKeepsItsPitch)
{
    const int rate = GetParam();
    TempFolder files;
    PrivateServer server(files.path("server"), rate);
    ASSERT_TRUE(server.run("start"));
    if (sinkRateAtServer() != rate)
        GTEST_SKIP() << "the server runs its sink at " << sinkRateAtServer() << " Hz, not at " << rate
                     << " (PipeWire keeps its graph's rate)";
    const std::string tone = files.path("tone.wav");
    writeSound(tone, 44100, 2, 44100, sine(1000.0, 0.5));

    auto engine = AudioEngine::openDefaultOutput(2);
    auto& output = dynamic_cast<ReconnectingOutput&>(engine->device());
    ASSERT_TRUE(output.sounding()) << output.describe();
    EXPECT_EQ(engine->sampleRate(), rate) << output.describe();
    EXPECT_EQ(streamRateAtServer(), rate) << "the server converts the stream";
    // Played at the sink's rate without conversion at load, 1000 Hz would be heard at 1088 Hz on a 48 kHz sink.
    EXPECT_NEAR(heardPitch(*engine, tone, rate), 1000.0, 10.0);
}

INSTANTIATE_TEST_SUITE_P(OutputRate, SinkRate, ::testing::Values(44100, 48000),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

// A server of the test's own whose sink runs at 44.1 kHz, a 1000 Hz tone at the kit's rate, and the engine on it;
// the tests then change the rate under the engine.
class OutputRate : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (sinksKeepTheGraphsRate())
            GTEST_SKIP() << "PipeWire runs every sink at its graph's rate, so no sink at another rate can be made";
        ASSERT_TRUE(server.run("start"));
        writeSound(tone, 44100, 2, 44100, sine(1000.0, 0.5));
        engine = AudioEngine::openDefaultOutput(2);
        ASSERT_EQ(engine->sampleRate(), 44100) << engine->device().describe();
    }

    TempFolder files;
    PrivateServer server{files.path("server"), 44100};
    const std::string tone = files.path("tone.wav");
    std::unique_ptr<AudioEngine> engine;  // last, so that it goes before the server
};

TEST_F(OutputRate, WhenItsSinkChangesRateTheMixFollowsOnceThePadsAreQuiet)
{
    // A second card at 48 kHz, and the stream moved there while a pad loops on it; the default sink stays the first.
    ASSERT_TRUE(server.pactl("load-module module-null-sink sink_name=card48 rate=48000 channels=2"));
    ASSERT_TRUE(server.pactl("set-default-source card48.monitor"));
    MediaPlayer looping(*engine, 1);
    looping.settings.setMode("loop", true);
    looping.setURL(tone);
    ASSERT_TRUE(within(2000ms, [&] { return engine->voiceMixer().activeVoices() > 0; }));
    ASSERT_TRUE(server.pactl("move-sink-input $(pactl list short sink-inputs | cut -f1 | head -n1) card48"));
    // The pad plays on at the old rate (the server converts it) rather than being cut or changing pitch.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(engine->sampleRate(), 44100);
    EXPECT_EQ(looping.playState(), MediaPlayer::Playing);

    looping.close();
    EXPECT_TRUE(within(5000ms, [&] { return engine->sampleRate() == 48000; })) << engine->device().describe();
    EXPECT_TRUE(within(2000ms, [] { return streamRateAtServer() == 48000; })) << streamRateAtServer();
    EXPECT_EQ(streamSink(), "card48") << "the stream left the card it was moved to";
    // Cached at 44.1 kHz before, the tone is decoded again for the new rate and keeps its pitch.
    EXPECT_NEAR(heardPitch(*engine, tone, 48000), 1000.0, 10.0);
}

TEST_F(OutputRate, AServerBackAtAnotherRateKeepsAPlayingPadsPitchAndIsFollowedWhenItEnds)
{
    auto& output = dynamic_cast<ReconnectingOutput&>(engine->device());
    MediaPlayer looping(*engine, 1);
    looping.settings.setVolume(100);
    looping.settings.setMode("loop", true);
    looping.setURL(tone);

    server.kill();
    ASSERT_TRUE(within(3000ms, [&] { return !output.sounding(); }));
    server.setSinkRate(48000);
    ASSERT_TRUE(server.run("start"));
    ASSERT_TRUE(within(5000ms, [&] { return output.sounding(); })) << "the output did not come back";
    // Back while the pad plays: the mix keeps its rate and the server converts, so the loop keeps its pitch.
    EXPECT_EQ(engine->sampleRate(), 44100);
    {
        MonitorRecording monitor(1.0, 48000);
        const auto heard = monitor.collect();
        const long frames = static_cast<long>(heard.size() / 2);
        ASSERT_GT(frames, 24000) << "nothing recorded";
        EXPECT_NEAR(zeroCrossingHz(heard, 0, frames / 4, frames * 3 / 4, 48000), 1000.0, 10.0);
    }
    looping.close();
    EXPECT_TRUE(within(5000ms, [&] { return engine->sampleRate() == 48000; })) << output.describe();
    EXPECT_NEAR(heardPitch(*engine, tone, 48000), 1000.0, 10.0);
}

}  // namespace
}  // namespace pad::test
