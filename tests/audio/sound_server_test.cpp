// SPDX-License-Identifier: GPL-3.0-or-later
// Against the real sound server that the test command starts: a tone played by the engine arrives at the null
// sink, read back from its monitor. Without the server's address in the environment there is nothing to test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/reconnecting_output.h"
#include "platform/audio/sdl_device.h"
#include "platform/api/media_player.h"
#include "tests/audio/monitor_recording.h"
#include "tests/audio/sound_files.h"

namespace pad::test {
namespace {

bool serverConfigured()
{
    return std::getenv("PULSE_SERVER") != nullptr;
}

// The outputs the engine can play through: the default (PipeWire's own graph on the PipeWire stack, a PulseAudio
// stream on PulseAudio), the pulse server's as asked for with --output pulse, and SDL's.
enum class Output { Default, Pulse, Sdl };

// What each one's describe() says it is.
std::string expectedOutput(Output output)
{
    const char* stack = std::getenv("PAD_SOUND_STACK");
    if (output == Output::Default && stack && std::string(stack) == "pipewire")
        return "pipewire output";
    return "pulseaudio";
}

std::unique_ptr<AudioEngine> openOutput(Output output)
{
    if (output == Output::Default)
        return AudioEngine::openDefaultOutput();
    if (output == Output::Pulse)
        return AudioEngine::openDefaultOutput(AudioEngine::DefaultSlots, 0, {}, OutputKind::Pulse);
    std::string error;
    auto sdl = SdlDevice::open(44100, 256, true, error);
    EXPECT_TRUE(sdl) << error;
    return sdl ? std::make_unique<AudioEngine>(std::move(sdl)) : nullptr;
}

class ToneTest : public ::testing::TestWithParam<Output> {};

TEST_P(ToneTest, AToneFromTheEngineArrivesAtTheSinkAtItsLevelAndPitch)
{
    if (!serverConfigured())
        GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
    TempFolder files;
    const std::string path = files.path("tone.wav");
    writeSound(path, 44100, 2, 44100 * 2, sine(1000.0, 0.5));

    auto engine = openOutput(GetParam());
    ASSERT_TRUE(engine);
    EXPECT_NE(engine->device().describe().find(expectedOutput(GetParam())), std::string::npos)
        << engine->device().describe();
    // 128 frames on the stream until underruns raise it; SDL's driver keeps 256.
    EXPECT_EQ(engine->device().periodFrames(), GetParam() == Output::Sdl ? 256 : 128);
    MonitorRecording monitor(2.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    MediaPlayer player(*engine, 0);
    player.settings.setVolume(100);
    player.setURL(path);
    const auto recorded = monitor.collect();
    ASSERT_GT(recorded.size(), 44100u * 2);

    // Find the tone and measure its middle second.
    long start = 0;
    while (start < static_cast<long>(recorded.size() / 2) &&
           std::fabs(recorded[static_cast<std::size_t>(start * 2)]) < 0.05f)
        ++start;
    ASSERT_LT(start + 66150, static_cast<long>(recorded.size() / 2)) << "the tone did not arrive in time";
    const long from = start + 22050;
    const long to = start + 66150;
    EXPECT_NEAR(rms(recorded, 0, from, to), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(rms(recorded, 1, from, to), 0.5 / std::sqrt(2.0), 0.01);
    // Pitch within 1 %, a sixth of a semitone. Whether the sound ever drops out is a matter of the machine's load, not
    // of the engine's logic: the engine counts underruns (tested with a stalled process below), and the benchmarks
    // and the soak report them.
    EXPECT_NEAR(zeroCrossingHz(recorded, 0, from, to, 44100), 1000.0, 10.0);
    // Whether the mix ever waited for decoding depends on the machine's load too: a figure, not a verdict.
    RecordProperty("frames_waited", std::to_string(engine->voiceMixer().starvedFrames()));
}

INSTANTIATE_TEST_SUITE_P(SoundServer, ToneTest, ::testing::Values(Output::Default, Output::Pulse, Output::Sdl),
                         [](const auto& info) {
                             return info.param == Output::Default ? "DefaultOutput"
                                    : info.param == Output::Pulse ? "PulseAsked"
                                                                  : "Sdl";
                         });

TEST(SoundServer, AnIdleOutputRestsAndTheNextStartWakesIt)
{
    if (!serverConfigured())
        GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
    TempFolder files;
    const std::string path = files.path("tone.wav");
    writeSound(path, 44100, 2, 22050, sine(1000.0, 0.5));
    auto engine = AudioEngine::openDefaultOutput();
    auto& output = dynamic_cast<ReconnectingOutput&>(engine->device());
    // Nothing plays: within a couple of seconds the stream rests and the engine stops rendering.
    for (int i = 0; i < 300 && !output.resting(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(output.resting()) << output.describe();
    // The server takes the cork asynchronously: a last request may still come just after.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const uint64_t rendered = engine->voiceMixer().framesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(engine->voiceMixer().framesRendered(), rendered) << "a resting output still asks for frames";

    MonitorRecording monitor(1.2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    MediaPlayer player(*engine, 0);
    player.settings.setVolume(100);
    player.setURL(path);
    EXPECT_FALSE(output.resting());
    const auto recorded = monitor.collect();
    long start = 0;
    while (start < static_cast<long>(recorded.size() / 2) &&
           std::fabs(recorded[static_cast<std::size_t>(start * 2)]) < 0.05f)
        ++start;
    ASSERT_LT(start + 11025, static_cast<long>(recorded.size() / 2)) << "the woken output played nothing";
    EXPECT_NEAR(rms(recorded, 0, start + 2205, start + 11025), 0.5 / std::sqrt(2.0), 0.01);
}

// A stream that has played keeps running through a pause, so that the next start does not wait for a wake, and
// rests once the silence lasts longer than the choice says.
TEST(SoundServer, AfterPlayingTheOutputRunsThroughAPauseAndRestsAfterALongerOne)
{
    if (!serverConfigured())
        GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
    TempFolder files;
    const std::string path = files.path("tone.wav");
    writeSound(path, 44100, 2, 4410, sine(1000.0, 0.5));
    OutputChoice choice;
    choice.restAfter = std::chrono::milliseconds(2000);
    AudioEngine engine(std::make_unique<ReconnectingOutput>(choice));
    auto& output = dynamic_cast<ReconnectingOutput&>(engine.device());
    MediaPlayer player(engine, 0);
    player.setURL(path);
    for (int i = 0; i < 300 && player.playState() == MediaPlayer::Playing; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(player.playState(), MediaPlayer::Stopped) << "the tone never ended";
    // Well within the pause: the supervisor cannot have seen two seconds of silence yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_FALSE(output.resting()) << "rested within the pause";
    for (int i = 0; i < 500 && !output.resting(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(output.resting()) << "still running after the longer silence: " << output.describe();
}

// Runs the small player program; each stall stops the whole process for that long, half a second apart, which
// starves the server exactly as a stalled audio thread would. The first stall waits for the program's "playing"
// line (at most 30 s), so that a slow sanitized start is not stopped before it plays, and a second more: a new
// stream's first periods are not counted, however long the start. Returns what the program
// said on standard output and standard error.
std::string playAndMaybeStall(int stallMs, int stalls = 1, int period = 0)
{
    TempFolder folder;
    const std::string said = folder.path("said.txt");
    std::string command = std::string(PLAY_FOR_A_WHILE) + " " + std::to_string(1.7 + 0.8 * stalls) + " " +
                          std::to_string(period) + " >'" + said + "' 2>&1 & pid=$!; " +
                          "for i in $(seq 600); do grep -q playing '" + said + "' && break; sleep 0.05; done; sleep 1; ";
    for (int i = 0; i < stalls && stallMs > 0; ++i)
        command += "kill -STOP $pid; sleep " + std::to_string(stallMs / 1000.0) + "; kill -CONT $pid; sleep 0.5; ";
    command += "wait $pid; cat '" + said + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// The count of "padsampler: N output underruns, ..."; -1 when the line is missing.
long long underrunsSaid(const std::string& said)
{
    long long count = -1;
    for (std::size_t at = said.find("padsampler: "); at != std::string::npos; at = said.find("padsampler: ", at + 1))
        if (std::sscanf(said.c_str() + at, "padsampler: %lld output underruns", &count) == 1)
            return count;
    return -1;
}

TEST(SoundServer, ADropoutIsCountedAndReportedWhenTheProgramEnds)
{
    if (!serverConfigured())
        GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
    // A stall of 300 ms is longer than any buffer the output keeps, on any machine: the server runs dry.
    const std::string stalled = playAndMaybeStall(300);
    ASSERT_NE(stalled.find("playing\n"), std::string::npos) << stalled;
    EXPECT_GE(underrunsSaid(stalled), 1) << stalled;
    // A run without a stall may still underrun on a loaded machine: what it says is a figure.
    const std::string clean = playAndMaybeStall(0);
    RecordProperty("clean_run_underruns", std::to_string(std::max(0LL, underrunsSaid(clean))));
}

// Every "period raised to N frames" line, in order.
std::vector<int> periodsRaisedTo(const std::string& said)
{
    std::vector<int> periods;
    for (std::size_t at = said.find("period raised to "); at != std::string::npos;
         at = said.find("period raised to ", at + 1))
        periods.push_back(std::atoi(said.c_str() + at + 17));
    return periods;
}

TEST(SoundServer, RepeatedDropoutsRaiseThePeriodStepByStepUnlessItWasGiven)
{
    if (!serverConfigured())
        GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
    struct Case {
        const char* name;
        int period;  // 0: the default, which may step up
        bool raises;
    };
    for (const Case& c : {Case{"default period", 0, true}, Case{"period given", 128, false}}) {
        SCOPED_TRACE(c.name);
        const std::string said = playAndMaybeStall(300, 4, c.period);
        EXPECT_GE(underrunsSaid(said), 3) << said;
        const std::vector<int> raised = periodsRaisedTo(said);
        if (!c.raises) {
            EXPECT_TRUE(raised.empty()) << said;
            continue;
        }
        // 128 to 256, then 512 at most, one line a step.
        ASSERT_FALSE(raised.empty()) << said;
        EXPECT_EQ(raised.front(), 256) << said;
        EXPECT_LE(raised.size(), 2u) << said;
        if (raised.size() == 2) {
            EXPECT_EQ(raised[1], 512) << said;
        }
        EXPECT_NE(said.find("output underran "), std::string::npos) << said;
    }
}

// A player who taps a pad now and then: the stream rests between the taps and wakes at each. Neither is a dropout
// anyone hears, so neither is counted nor raises the default period, however the server takes the flush and cork.
TEST(SoundServer, RestingBetweenTapsIsNoDropout)
{
    if (!serverConfigured())
        GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
    std::string said;
    if (FILE* pipe = ::popen((std::string(PLAY_FOR_A_WHILE) + " 0 0 5 1.6 2>&1").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            said += buffer;
        ::pclose(pipe);
    }
    EXPECT_TRUE(periodsRaisedTo(said).empty()) << said;
    // Whether a tap itself ever drops out is the machine's load: a figure, not a verdict.
    RecordProperty("underruns", std::to_string(std::max(0LL, underrunsSaid(said))));
}

TEST(SoundServer, WithoutAnOutputTheEngineRunsOnItsOwnClock)
{
    // Servers that are not there and a driver that does not exist stand for a machine without sound.
    const std::string server = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    ::setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    ::setenv("PIPEWIRE_REMOTE", "no-such-pipewire-daemon", 1);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    auto engine = AudioEngine::openDefaultOutput();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("PIPEWIRE_REMOTE");
    if (server.empty())
        ::unsetenv("PULSE_SERVER");
    else
        ::setenv("PULSE_SERVER", server.c_str(), 1);
    EXPECT_EQ(engine->device().describe(), "silent clock");
    EXPECT_NE(said.find("no sound"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    TempFolder files;
    const std::string path = files.path("short.wav");
    writeSound(path, 44100, 2, 4410, sine(441.0, 0.5));
    MediaPlayer player(*engine, 3);
    player.setURL(path);
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    // A tenth of a second of sound ends on the clock, as it would on a sound card.
    for (int i = 0; i < 200 && player.playState() == MediaPlayer::Playing; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(player.playState(), MediaPlayer::Stopped);
    EXPECT_GE(engine->voiceMixer().framesRendered(), 4410u);
}

}  // namespace
}  // namespace pad::test
