// SPDX-License-Identifier: GPL-3.0-or-later
// The phase error of the panel against another program in a Link session: both play on a private JACK server of
// the dummy backend, the peer clicking on every bar of the session, the panel looping a one-bar click it started
// on the bar. Each bar the peer hears from the panel is compared with the peer's own, both at the speaker (frame
// plus playback latency). A loop, once started, runs on the output's clock; the dummy backend's is the host's.
//   link_phase [seconds, default 60; 600 for ten minutes] [tempo, default 120]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/link/link_session.h"
#include "tests/link/jack_link_run.h"
#include "tests/midi/midi_server.h"

using namespace pad::test;

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const double tempo = argc > 2 ? std::atof(argv[2]) : 120.0;
    if (!pad::LinkSession::discoveryCanReachOthers()) {
        std::fprintf(stderr, "no network interface that is up carries multicast: no peer can be found\n");
        return 2;
    }
    ::unsetenv("JACK_DEFAULT_SERVER");
    MidiServer server(256);
    if (!server.problem().empty()) {
        std::fprintf(stderr, "no JACK server: %s\n", server.problem().c_str());
        return 2;
    }
    TempFolder files;
    JackLinkRun run(files, tempo);
    if (!run.problem().empty() || !run.play(seconds)) {
        std::fprintf(stderr, "%s\n", run.problem().c_str());
        return 1;
    }
    std::vector<long> offsets = run.offsets().frames;
    if (offsets.empty()) {
        std::fprintf(stderr, "the panel was not heard on any bar\n");
        return 1;
    }
    const double msPerFrame = 1000.0 / run.sampleRate();
    std::vector<long> sizes;
    for (const long d : offsets)
        sizes.push_back(std::labs(d));
    std::sort(sizes.begin(), sizes.end());
    const auto at = [&sizes](double q) { return sizes[static_cast<std::size_t>(q * (sizes.size() - 1))]; };
    std::printf("%.0f s at %.1f BPM on JACK (dummy, %d Hz, period 256); latency panel %u, peer %u frames\n", seconds,
                tempo, run.sampleRate(), run.panelLatency(), run.peerLatency());
    std::printf("bars compared: %zu\n", offsets.size());
    std::printf("|panel - peer|: median %ld frames (%.3f ms), 95th %ld (%.3f ms), max %ld (%.3f ms)\n", at(0.5),
                at(0.5) * msPerFrame, at(0.95), at(0.95) * msPerFrame, sizes.back(), sizes.back() * msPerFrame);
    std::printf("first bar %+ld frames, last bar %+ld frames (drift %+ld over the run)\n", offsets.front(),
                offsets.back(), offsets.back() - offsets.front());
    return 0;
}
