// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's bar against another program's in one Link session, both playing on a JACK server of the test's own
// (the dummy backend, whose frames are exact): the panel's engine on its JACK output in this process, the peer
// (tests/link/jack_link_peer.cpp) clicking on the session's bars and listening to the panel. With each output's
// playback latency counted, the panel's loop is heard within 2 ms of the peer's bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/api/play_timing.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/sample_loader.h"
#include "platform/jack/jack_client.h"
#include "platform/jack/jack_output.h"
#include "platform/link/link_session.h"
#include "tests/audio/sound_files.h"
#include "tests/link/jack_link_run.h"
#include "tests/midi/midi_server.h"

namespace pad::test {
namespace {

// 2 ms at 44.1 kHz.
constexpr long Within = 88;

void expectOnThePeersBars(const JackLinkRun& run)
{
    const JackLinkRun::Offsets offsets = run.offsets();
    std::printf("panel latency %u, peer latency %u frames; %zu bars heard; panel after peer (frames):",
                run.panelLatency(), run.peerLatency(), offsets.frames.size());
    for (const long d : offsets.frames)
        std::printf(" %ld", d);
    std::printf("\n");
    ASSERT_GE(offsets.frames.size(), 3u) << "the panel's loop was not heard on three bars";
    for (const long d : offsets.frames)
        EXPECT_LE(std::labs(d), Within) << "the panel's bar was heard " << d << " frames after the peer's";
}

class LinkOnJack : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!LinkSession::discoveryCanReachOthers())
            GTEST_SKIP() << "no network interface that is up carries multicast (loopback alone does not carry "
                            "Link's discovery), so no peer can be found";
        // A server of the test's own, whose ports only this test's clients use.
        ::unsetenv("JACK_DEFAULT_SERVER");
        m_server = std::make_unique<MidiServer>(256);
        if (m_server->skip())
            GTEST_SKIP() << m_server->problem();
        ASSERT_EQ(m_server->problem(), "");
    }

    std::unique_ptr<MidiServer> m_server;
    TempFolder m_files;
};

TEST_F(LinkOnJack, ThePanelsBarIsHeardWithinTwoMillisecondsOfThePeersBar)
{
    JackLinkRun run(m_files, 120.0);
    ASSERT_EQ(run.problem(), "");
    ASSERT_TRUE(run.play(12.0)) << run.problem();
    expectOnThePeersBars(run);
}

// A cycle that the panel misses (its process thread held past the period, as on a loaded machine) is played by
// the server without it; the panel's loop must stay on the session's bars after it, not fall a period behind.
TEST_F(LinkOnJack, AfterTheServerRanOnWithoutThePanelItsLoopIsStillOnThePeersBars)
{
    JackLinkRun run(m_files, 120.0);
    ASSERT_EQ(run.problem(), "");
    ASSERT_TRUE(run.play(3.0)) << run.problem();
    for (int i = 0; i < 3; ++i) {
        run.holdOneCycle(std::chrono::milliseconds(25), JackLinkRun::Hold::AfterTheMix);
        ASSERT_TRUE(run.play(1.3)) << run.problem();
    }
    ASSERT_TRUE(run.play(4.0)) << run.problem();
    std::printf("frames the panel missed: %llu, in %llu dropouts\n",
                static_cast<unsigned long long>(run.skippedFrames()), static_cast<unsigned long long>(run.underruns()));
    EXPECT_GT(run.skippedFrames(), 0u) << "the server waited for the held cycle: nothing was missed to be mended";
    // Each hold is a dropout the player heard; a busy machine may add its own.
    EXPECT_GE(run.underruns(), 3u);
    expectOnThePeersBars(run);
}

// A run woken for one cycle that reaches the mix after the server has begun the next reads that next cycle's frame
// and time, and the server then runs it again at once for that cycle: the panel must render it once, not twice,
// or its loop would play a period ahead of the session from then on.
TEST_F(LinkOnJack, ARunThatReadsTheNextCyclesTimeLeavesTheLoopOnThePeersBars)
{
    JackLinkRun run(m_files, 120.0);
    ASSERT_EQ(run.problem(), "");
    ASSERT_TRUE(run.play(3.0)) << run.problem();
    // A period and two fifths: past the next cycle's start, well before the one after.
    const auto holdFor = std::chrono::microseconds(1400000LL * 256 / run.sampleRate());
    for (int i = 0; i < 3; ++i) {
        run.holdOneCycle(holdFor, JackLinkRun::Hold::BeforeTheMix);
        ASSERT_TRUE(run.play(1.3)) << run.problem();
    }
    ASSERT_TRUE(run.play(4.0)) << run.problem();
    expectOnThePeersBars(run);
}

}  // namespace
}  // namespace pad::test
