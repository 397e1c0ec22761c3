// SPDX-License-Identifier: GPL-3.0-or-later
// The output as a node of PipeWire's own graph, against a PipeWire of the test's own: a node of the program's own
// client (not the pulse server's) with the names desktops show, the program's period as its latency, every quantum
// the graph asks for rendered without a gap, the mixer still on the graph's frame after cycles it missed (but not
// moved on over a rest), and sound back after the daemon is killed and started again; a daemon without a sink is
// not taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/media_player.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/pipewire_output.h"
#include "platform/audio/reconnecting_output.h"
#include "platform/audio/voice_mixer.h"
#include "tests/audio/monitor_recording.h"
#include "tests/audio/private_server.h"
#include "tests/audio/sound_files.h"
#include "tests/audio/within.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

// The properties of the program's client and of its node, as pw-dump shows them: "Client" and "Node" to their
// key=value maps. Only objects that carry application.name "Pad Sampler".
std::map<std::string, std::map<std::string, std::string>> programObjects()
{
    const char* command =
        "pw-dump 2>/dev/null | python3 -c '\n"
        "import json, sys\n"
        "for o in json.load(sys.stdin):\n"
        "    p = (o.get(\"info\") or {}).get(\"props\") or {}\n"
        "    if p.get(\"application.name\") == \"Pad Sampler\":\n"
        "        kind = o[\"type\"].rsplit(\":\", 1)[-1]\n"
        "        for k, v in p.items():\n"
        "            print(kind, k, v, sep=\"\\t\")\n"
        "'";
    std::map<std::string, std::map<std::string, std::string>> objects;
    if (FILE* pipe = ::popen(command, "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            const auto first = text.find('\t');
            const auto second = text.find('\t', first + 1);
            if (first != std::string::npos && second != std::string::npos)
                objects[text.substr(0, first)][text.substr(first + 1, second - first - 1)] = text.substr(second + 1);
        }
        ::pclose(pipe);
    }
    return objects;
}

std::string nodeLatency()
{
    const auto objects = programObjects();
    const auto node = objects.find("Node");
    if (node == objects.end())
        return {};
    const auto latency = node->second.find("node.latency");
    return latency == node->second.end() ? std::string() : latency->second;
}

// The longest run of frames on the left channel, from the first sound to the end, quieter than `floor`.
long longestSilence(const std::vector<float>& heard, float floor)
{
    const long frames = static_cast<long>(heard.size() / 2);
    long at = 0;
    while (at < frames && std::fabs(heard[static_cast<std::size_t>(at * 2)]) < 0.05f)
        ++at;
    long longest = 0;
    long run = 0;
    for (; at < frames; ++at) {
        run = std::fabs(heard[static_cast<std::size_t>(at * 2)]) < floor ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

class PipeWireNode : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateServer::onPipeWire())
            GTEST_SKIP() << "the run's sound stack is not PipeWire (PAD_SOUND_STACK=pipewire)";
        ASSERT_TRUE(server.run("start"));
        // 441 Hz, ten whole cycles: the loop's seam is as smooth as the rest of it.
        writeSound(loop, 44100, 2, 4410, sine(441.0, 0.5));
    }

    TempFolder files;
    PrivateServer server{files.path("server"), 48000};
    const std::string loop = files.path("loop.wav");
};

TEST_F(PipeWireNode, TheProgramIsANodeOfItsOwnClientWithTheNamesDesktopsShow)
{
    auto engine = AudioEngine::openDefaultOutput(2);
    ASSERT_NE(engine->device().describe().find("pipewire output"), std::string::npos) << engine->device().describe();
    EXPECT_EQ(engine->sampleRate(), 48000) << "not at the graph's rate";
    std::map<std::string, std::map<std::string, std::string>> objects;
    ASSERT_TRUE(within(3000ms, [&] {
        objects = programObjects();
        return objects.count("Node") > 0;
    })) << "no node of the program's in the graph";
    // A client of the pulse server would carry client.api "pipewire-pulse" and the pulse server's own names.
    EXPECT_EQ(objects["Client"].count("client.api"), 0u) << objects["Client"]["client.api"];
    EXPECT_EQ(objects["Client"]["application.icon-name"], "padsampler");
    const std::map<std::string, std::string> expected = {
        {"media.class", "Stream/Output/Audio"}, {"media.type", "Audio"},
        {"media.category", "Playback"},         {"media.role", "Music"},
        {"application.icon-name", "padsampler"}, {"node.name", "padsampler"},
        {"node.description", "Pad Sampler"},    {"node.latency", "128/48000"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(objects["Node"][key], value) << key;
}

TEST_F(PipeWireNode, ThePeriodGivenAndARaisedOneAreTheNodesLatency)
{
    std::string error;
    auto device = PipeWireOutput::open(0, 64, nullptr, error);
    ASSERT_TRUE(device) << error;
    EXPECT_TRUE(within(3000ms, [] { return nodeLatency() == "64/48000"; })) << nodeLatency();
    // As after repeated dropouts: the stream plays on with the new latency.
    ASSERT_TRUE(device->setPeriod(512));
    EXPECT_EQ(device->periodFrames(), 512);
    EXPECT_TRUE(within(3000ms, [] { return nodeLatency() == "512/48000"; })) << nodeLatency();
}

// A daemon without a sink (one that serves screens while PulseAudio plays the sound) is no output: the node would
// play to nothing, so the next output is tried.
TEST_F(PipeWireNode, ADaemonWithoutAnAudioSinkIsNotTaken)
{
    ASSERT_TRUE(server.pactl("unload-module module-null-sink"));
    std::string error;
    EXPECT_TRUE(within(3000ms, [&] { return !PipeWireOutput::open(0, 128, nullptr, error); }))
        << "a node opened with no sink in the graph";
    EXPECT_NE(error.find("no audio sink"), std::string::npos) << error;
}

TEST_F(PipeWireNode, EveryQuantumTheGraphAsksForIsRenderedWithoutAGap)
{
    std::string error;
    auto opened = PipeWireOutput::open(0, 128, nullptr, error);
    ASSERT_TRUE(opened) << error;
    PipeWireOutput& output = *opened;
    AudioEngine engine(std::move(opened), 2);
    MediaPlayer player(engine, 0);
    player.settings.setVolume(100);
    player.settings.setMode("loop", true);
    player.setURL(loop);
    ASSERT_TRUE(within(2000ms, [&] { return output.lastCycleFrames() == 128; })) << output.lastCycleFrames();
    const uint64_t underrunsBefore = output.underruns();

    MonitorRecording monitor(4.5, 48000);
    std::this_thread::sleep_for(700ms);
    // Each forced quantum is followed while the loop plays; 0 gives the graph back the program's period.
    for (const int quantum : {64, 1024, 0}) {
        SCOPED_TRACE(quantum);
        ASSERT_EQ(std::system(("pw-metadata -n settings 0 clock.force-quantum " + std::to_string(quantum) +
                               " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        const int expected = quantum == 0 ? 128 : quantum;
        EXPECT_TRUE(within(2000ms, [&] { return output.lastCycleFrames() == expected; })) << output.lastCycleFrames();
        std::this_thread::sleep_for(700ms);
    }
    const auto heard = monitor.collect();
    player.close();
    ASSERT_GT(heard.size() / 2, 48000u * 3) << "the monitor recorded too little";
    // The loop itself is never near zero for more than two frames in a row. No gap is longer than the smallest
    // quantum: a cycle of 128 or 1024 frames missed, or one rendered short, would be (one 64-frame cycle missed on a
    // loaded machine is a dropout that the underruns count, not a fault of following the quantum).
    EXPECT_LE(longestSilence(heard, 0.01f), 64);
    RecordProperty("underruns_during_the_changes", std::to_string(output.underruns() - underrunsBefore));
}

// Held up in its data thread, as on a machine too busy to run the program in time, the node misses cycles that the
// graph plays on without it; the mixer must go on from the graph's frame, not fall behind it for good (a loop in a
// Link session would stay as far off the other programs' bars). The hold and the reading sit in the output's own
// cycle through its watch: no other client of the daemon can hold this client's data thread in its cycle, nor read
// the graph's clock there beside the mixer's count, and a sleep on the data thread is wrong in the program.
class CycleHold : public PipeWireOutput::CycleWatch {
public:
    explicit CycleHold(int rate) : m_rate(rate) {}
    std::atomic<int64_t> holdMicros{0};
    std::atomic<uint64_t> cycles{0};
    // The graph's frame less the mixer's, at the first cycle, and the farthest any cycle since stood from it.
    std::atomic<int64_t> firstLead{0};
    std::atomic<int64_t> farthest{0};

    void cycle(uint64_t ticks, int graphRate, const VoiceMixer& mixer) noexcept override
    {
        if (graphRate > 0) {
            const auto graphFrame = static_cast<int64_t>(ticks * static_cast<uint64_t>(m_rate) / graphRate);
            const int64_t lead = graphFrame - static_cast<int64_t>(mixer.framesRendered());
            if (cycles.load() == 0)
                firstLead.store(lead);
            const int64_t off = std::abs(lead - firstLead.load());
            if (off > farthest.load())
                farthest.store(off);
            cycles.fetch_add(1);
        }
        if (const int64_t hold = holdMicros.load(); hold > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(hold));
            holdMicros.store(0);
        }
    }

    // Holds the next cycle for as long, and returns once it and `after` more cycles have run.
    bool holdOnce(std::chrono::microseconds howLong, uint64_t after)
    {
        holdMicros.store(howLong.count());
        if (!within(5000ms, [&] { return holdMicros.load() == 0; }))
            return false;
        const uint64_t from = cycles.load();
        return within(5000ms, [&] { return cycles.load() >= from + after; });
    }

private:
    const int m_rate;
};

// The program's node playing the loop, its cycles watched.
struct WatchedLoop {
    bool start(const std::string& loop, std::string& error)
    {
        auto opened = PipeWireOutput::open(0, 128, nullptr, error);
        if (!opened)
            return false;
        output = opened.get();
        hold = std::make_unique<CycleHold>(output->sampleRate());
        output->setCycleWatch(hold.get());
        engine = std::make_unique<AudioEngine>(std::move(opened), 2);
        player = std::make_unique<MediaPlayer>(*engine, 0);
        player->settings.setVolume(100);
        player->settings.setMode("loop", true);
        player->setURL(loop);
        error = "the loop did not play on the program's period";
        return within(2000ms, [&] { return output->lastCycleFrames() == 128 && hold->cycles.load() > 100; }) &&
               within(2000ms, [&] { return engine->voiceMixer().activeVoices() > 0; });
    }
    uint64_t skipped() const { return engine->voiceMixer().skippedFrames(); }

    // Declared first, so that it outlives the stream that calls it.
    std::unique_ptr<CycleHold> hold;
    PipeWireOutput* output = nullptr;
    std::unique_ptr<AudioEngine> engine;
    std::unique_ptr<MediaPlayer> player;
};

TEST_F(PipeWireNode, AfterTheGraphRanOnWithoutTheNodeTheMixerIsStillOnTheGraphsFrame)
{
    WatchedLoop node;
    std::string error;
    ASSERT_TRUE(node.start(loop, error)) << error;
    // 25 ms is over nine cycles of 128 frames at 48 kHz.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(node.hold->holdOnce(25ms, 100)) << "the node's cycles stopped";
    std::printf("underruns %llu; frames the node missed: %llu; the mixer stood at most %lld frames off the graph's "
                "frame\n",
                static_cast<unsigned long long>(node.output->underruns()),
                static_cast<unsigned long long>(node.skipped()), static_cast<long long>(node.hold->farthest.load()));
    EXPECT_GT(node.skipped(), 0u) << "the graph waited for the held cycle: nothing was missed";
    EXPECT_LT(node.hold->farthest.load(), node.output->lastCycleFrames()) << "the mixer fell behind the graph";
}

// A stream at rest is not called while the graph runs on; woken, it starts a new run from there. That jump is no
// missed cycle: nothing played meanwhile, and the mix goes on from where it stood.
TEST_F(PipeWireNode, AStreamWokenFromRestSkipsNothing)
{
    WatchedLoop node;
    std::string error;
    ASSERT_TRUE(node.start(loop, error)) << error;
    node.player->close();
    node.output->rest();
    const int64_t before = node.hold->farthest.load();
    std::this_thread::sleep_for(300ms);
    const uint64_t cycles = node.hold->cycles.load();
    node.output->wake();
    ASSERT_TRUE(within(3000ms, [&] { return node.hold->cycles.load() > cycles + 100; })) << "the stream did not wake";
    std::printf("the graph ran on %lld frames while the stream rested; frames skipped: %llu\n",
                static_cast<long long>(node.hold->farthest.load() - before),
                static_cast<unsigned long long>(node.skipped()));
    EXPECT_EQ(node.skipped(), 0u) << "the wake was taken for missed cycles";
    EXPECT_GT(node.hold->farthest.load(), before + node.output->lastCycleFrames())
        << "the mixer was moved on to the graph's frame, or the graph did not run on";
}

TEST_F(PipeWireNode, AfterTheDaemonIsKilledAndStartedAgainTheLoopIsHeardAgain)
{
    auto engine = AudioEngine::openDefaultOutput(2);
    auto& output = dynamic_cast<ReconnectingOutput&>(engine->device());
    ASSERT_NE(output.describe().find("pipewire output"), std::string::npos) << output.describe();
    MediaPlayer player(*engine, 0);
    player.settings.setVolume(100);
    player.settings.setMode("loop", true);
    player.setURL(loop);
    ASSERT_TRUE(within(2000ms, [&] { return engine->voiceMixer().activeVoices() > 0; }));

    server.kill();
    ASSERT_TRUE(within(3000ms, [&] { return !output.sounding(); })) << "the loss was not noticed";
    ASSERT_TRUE(server.run("start"));
    ASSERT_TRUE(within(5000ms, [&] { return output.sounding(); })) << "the output did not come back";
    EXPECT_NE(output.describe().find("pipewire output"), std::string::npos) << output.describe();
    const auto heard = MonitorRecording(1.5, 48000).collect();
    player.close();
    const long frames = static_cast<long>(heard.size() / 2);
    ASSERT_GT(frames, 24000) << "the monitor recorded too little";
    EXPECT_NEAR(peak(heard, 0, frames / 3, frames), 0.5, 0.02) << "the loop was not heard again";
}

}  // namespace
}  // namespace pad::test
