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

TEST(LinkOnJack, ThePanelsBarIsHeardWithinTwoMillisecondsOfThePeersBar)
{
    if (!LinkSession::discoveryCanReachOthers())
        GTEST_SKIP() << "no network interface that is up carries multicast (loopback alone does not carry Link's "
                        "discovery), so no peer can be found";
    // A server of the test's own, whose ports only this test's clients use.
    ::unsetenv("JACK_DEFAULT_SERVER");
    MidiServer server(256);
    if (server.skip())
        GTEST_SKIP() << server.problem();
    ASSERT_EQ(server.problem(), "");

    TempFolder files;
    JackLinkRun run(files, 120.0);
    ASSERT_EQ(run.problem(), "");
    ASSERT_TRUE(run.play(12.0)) << run.problem();
    const JackLinkRun::Offsets offsets = run.offsets();
    std::printf("panel latency %u, peer latency %u frames; %zu bars heard; panel after peer (frames):",
                run.panelLatency(), run.peerLatency(), offsets.frames.size());
    for (const long d : offsets.frames)
        std::printf(" %ld", d);
    std::printf("\n");
    ASSERT_GE(offsets.frames.size(), 3u) << "the panel's loop was not heard on three bars";
    // 2 ms at 44.1 kHz.
    for (const long d : offsets.frames)
        EXPECT_LE(std::labs(d), 88) << "the panel's bar was heard " << d << " frames after the peer's";
}

}  // namespace
}  // namespace pad::test
