// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's clock in a Link session with a real second peer (tests/link/link_peer.cpp, the same Link header):
// the engine renders on the test's thread at the pace of a sound card, so that Link's host clock and the frames
// agree as they would on an output.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/play_timing.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/audio/sample_loader.h"
#include "platform/link/link_session.h"
#include "tests/audio/sound_files.h"
#include "tests/link/peer_process.h"

namespace pad::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rate = 44100;
constexpr int Period = 441;  // 10 ms

// The peer program; what it has printed is kept, so that a test can look for a line more than once.
class Peer {
public:
    explicit Peer(double tempo) : m_process(LINK_PEER, tempo) {}
    void say(const std::string& line) { m_process.say(line); }
    // Everything it has printed so far.
    const std::string& heard()
    {
        m_heard += m_process.take();
        return m_heard;
    }

private:
    PeerProcess m_process;
    std::string m_heard;
};

class LinkSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!LinkSession::discoveryCanReachOthers())
            GTEST_SKIP() << "no network interface that is up carries multicast (loopback alone does not carry "
                            "Link's discovery), so no peer can be found";
        for (int slot = 0; slot < 2; ++slot)
            engine.setGains(slot, 1.0f, 1.0f);
        writeSound(leftPath, Rate, 2, 20 * Rate, onOneChannel(0, 0.25f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        writeSound(rightPath, Rate, 2, 20 * Rate, onOneChannel(1, 0.25f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        // The sound card's pace begins now, not before the files were written.
        m_next = Clock::now();
    }

    // Renders for the given time at a sound card's pace, until `done` holds (or the time is up).
    template <typename Done>
    bool playFor(double seconds, Done done)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            const auto more = device().render(Period);
            out.insert(out.end(), more.begin(), more.end());
            m_next += std::chrono::microseconds(Period * 1000000LL / Rate);
            std::this_thread::sleep_until(m_next);
            if (done())
                return true;
        }
        return false;
    }
    void playFor(double seconds)
    {
        playFor(seconds, [] { return false; });
    }

    void startOnTheBar(int slot, const std::string& path)
    {
        StartTerms terms{true, 1.0f};
        terms.atBeat = timing.nextBoundary();
        terms.quantum = timing.quantum();
        engine.start(slot, path, terms);
    }

    long onset(int channel) const
    {
        for (long frame = 0; frame < static_cast<long>(out.size() / 2); ++frame)
            if (out[static_cast<std::size_t>(frame * 2 + channel)] != 0.0f)
                return frame;
        return -1;
    }

    ManualDevice& device() { return static_cast<ManualDevice&>(engine.device()); }

    TempFolder files;
    std::string leftPath = files.path("left.wav");
    std::string rightPath = files.path("right.wav");
    AudioEngine engine{std::make_unique<ManualDevice>(Rate, Period), 2};
    PlayTiming timing{engine};
    std::vector<float> out;

private:
    Clock::time_point m_next = Clock::now();
};

TEST_F(LinkSessionTest, ThePanelTakesTheSessionsTempoAndStartsLoopsWholeBarsApart)
{
    Peer peer(100.0);
    ASSERT_TRUE(playFor(5.0, [&] { return peer.heard().find("joined") != std::string::npos; }));
    // Of two sessions that meet, the one begun more than half a second earlier is kept: the peer's, here.
    playFor(1.5);
    timing.setQuantise(Quantise::Bar);
    timing.setLinkJoined(true);
    ASSERT_TRUE(playFor(10.0, [&] { return timing.linkPeers() >= 1 && std::abs(timing.tempo() - 100.0) < 1e-3; }))
        << "peers " << timing.linkPeers() << ", tempo " << timing.tempo();
    // The audio side hears of the session a moment after the application side; Link then moves the panel's beats
    // to the session's phase, which may put the next bar a bar further off.
    playFor(1.0);

    out.clear();
    const uint32_t firstStart = [&] {
        StartTerms terms{true, 1.0f};
        terms.atBeat = timing.nextBoundary();
        terms.quantum = timing.quantum();
        return engine.start(0, leftPath, terms);
    }();
    engine.loader().waitIdle();
    // The second press comes 1.3 s after the first loop is heard, so that it waits for a later bar.
    ASSERT_TRUE(playFor(6.0, [&] { return engine.startedGeneration(0) == firstStart; }));
    playFor(1.3);
    startOnTheBar(1, rightPath);
    engine.loader().waitIdle();
    playFor(5.0);
    const long first = onset(0);
    const long second = onset(1);
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    // 100 BPM, four beats: a bar is 2.4 s, 105840 frames. Within a millisecond of a whole number of bars.
    const double bars = (second - first) / 105840.0;
    EXPECT_NEAR(bars, std::round(bars), 44.1 / 105840.0) << (second - first) << " frames apart";
    EXPECT_GE(std::round(bars), 1.0);
}

TEST_F(LinkSessionTest, TempoChangesGoBothWaysAndLeavingKeepsTheLastOne)
{
    Peer peer(100.0);
    ASSERT_TRUE(playFor(5.0, [&] { return peer.heard().find("joined") != std::string::npos; }));
    // Of two sessions that meet, the one begun more than half a second earlier is kept: the peer's, here.
    playFor(1.5);
    timing.setLinkJoined(true);
    ASSERT_TRUE(playFor(10.0, [&] { return timing.linkPeers() >= 1; }));
    // A peer's change is followed...
    peer.say("tempo 90\n");
    EXPECT_TRUE(playFor(5.0, [&] { return std::abs(timing.tempo() - 90.0) < 1e-3; })) << timing.tempo();
    // ...by the loops that follow the tempo as well, once the UI passes it on.
    timing.followSession();
    EXPECT_DOUBLE_EQ(engine.stretchTempo(), timing.tempo());
    // ...and the panel's own is proposed to the peers.
    timing.setTempo(133.0);
    EXPECT_DOUBLE_EQ(engine.stretchTempo(), 133.0);
    EXPECT_TRUE(playFor(5.0, [&] { return peer.heard().find("tempo 133.000") != std::string::npos; })) << peer.heard();
    timing.setLinkJoined(false);
    EXPECT_FALSE(timing.linkJoined());
    EXPECT_EQ(timing.linkPeers(), 0);
    EXPECT_DOUBLE_EQ(timing.tempo(), 133.0);
}

TEST(LinkAlone, JoiningWithoutPeersWorksAndShowsNone)
{
    AudioEngine engine{std::make_unique<ManualDevice>(Rate, Period), 2};
    PlayTiming timing{engine};
    timing.setTempo(97.0);
    timing.setLinkJoined(true);
    EXPECT_TRUE(timing.linkJoined());
    EXPECT_EQ(timing.linkPeers(), 0);
    static_cast<ManualDevice&>(engine.device()).render(Rate / 10);
    EXPECT_DOUBLE_EQ(timing.tempo(), 97.0);
    EXPECT_GT(engine.beatNow(), 0.0);
    timing.setLinkJoined(false);
    EXPECT_DOUBLE_EQ(timing.tempo(), 97.0);
}

// An output whose server says when its period began (a JACK cycle's start) gives that time; the session's beat is
// then that of the start plus the latency, however late the render itself runs.
TEST(LinkAlone, APeriodIsPlacedAtTheStartItsServerGives)
{
    LinkSession session(120.0);
    constexpr int SinkRate = 48000;
    const auto beatFor = [&session](std::chrono::milliseconds before, uint32_t latencyFrames) {
        return session.place(0, 256, SinkRate, latencyFrames, Clock::now() - before).beatAtStart;
    };
    const double now = beatFor(std::chrono::milliseconds(0), 0);
    // Half a second is a beat at 120 BPM; reading the clocks takes microseconds.
    EXPECT_NEAR(now - beatFor(std::chrono::milliseconds(500), 0), 1.0, 0.01);
    EXPECT_NEAR(beatFor(std::chrono::milliseconds(0), SinkRate / 2) - now, 1.0, 0.01);
    EXPECT_NEAR(beatFor(std::chrono::milliseconds(250), SinkRate / 2) - now, 0.5, 0.01);
}

// Run twice: here, it runs itself again in a network namespace of its own (no interface at all, loopback down), and
// reads what that run says on standard error; there, it joins, leaves and joins again.
TEST(LinkAlone, WithoutANetworkJoiningWorksAndSaysSoOnce)
{
    if (std::getenv("PAD_LINK_WITHOUT_NETWORK")) {
        AudioEngine engine{std::make_unique<ManualDevice>(Rate, Period), 2};
        PlayTiming timing{engine};
        for (int round = 0; round < 2; ++round) {
            timing.setLinkJoined(true);
            static_cast<ManualDevice&>(engine.device()).render(Rate / 10);
            EXPECT_TRUE(timing.linkJoined());
            EXPECT_EQ(timing.linkPeers(), 0);
            EXPECT_DOUBLE_EQ(timing.tempo(), 120.0);
            timing.setLinkJoined(false);
        }
        return;
    }
    if (std::system("unshare -rn true 2>/dev/null") != 0)
        GTEST_SKIP() << "no user and network namespace can be made here, so a host without a network cannot be "
                        "stood for";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string command = "PAD_LINK_WITHOUT_NETWORK=1 unshare -rn " + std::string(self) +
                                " --gtest_filter=LinkAlone.WithoutANetworkJoiningWorksAndSaysSoOnce 2>&1";
    std::string said;
    if (FILE* run = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, run))
            said += buffer;
        EXPECT_EQ(pclose(run), 0) << said;
    }
    const std::string line = "padsampler: Link: no network interface carries multicast";
    const auto first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;
    EXPECT_NE(said.find("[  PASSED  ] 1 test"), std::string::npos) << said;
}

}  // namespace
}  // namespace pad::test
