// SPDX-License-Identifier: GPL-3.0-or-later
// Another program in a Link session, for the tests: joins at the tempo given, says "joined", then reports every
// tempo and peer count it sees ("tempo 100", "peers 1"). On standard input, "tempo N" proposes a tempo; the end
// of input leaves the session.
#include <ableton/Link.hpp>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

int main(int argc, char** argv)
{
    const double tempo = argc > 1 ? std::atof(argv[1]) : 120.0;
    ableton::Link link(tempo);
    std::mutex printing;
    link.setTempoCallback([&](double bpm) {
        const std::lock_guard<std::mutex> lock(printing);
        std::printf("tempo %.3f\n", bpm);
        std::fflush(stdout);
    });
    link.setNumPeersCallback([&](std::size_t peers) {
        const std::lock_guard<std::mutex> lock(printing);
        std::printf("peers %zu\n", peers);
        std::fflush(stdout);
    });
    link.enable(true);
    {
        const std::lock_guard<std::mutex> lock(printing);
        std::printf("joined\n");
        std::fflush(stdout);
    }
    std::string word;
    while (std::cin >> word) {
        if (word == "tempo") {
            double bpm = 0.0;
            std::cin >> bpm;
            auto session = link.captureAppSessionState();
            session.setTempo(bpm, link.clock().micros());
            link.commitAppSessionState(session);
        }
    }
    link.enable(false);
    return 0;
}
