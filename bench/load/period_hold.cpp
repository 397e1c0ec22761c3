// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the program's default period holds while a person plays: the program is started STARTS times on one
// private sound server and X server, and each time pad 1 is pressed PRESSES times, held 80 ms as a person's click,
// with random gaps between the presses; then it is ended and what it said of its output is read. A start keeps
// its period when it never said "period raised".
//   period_hold [STARTS, default 10] [PRESSES, default 60] [pulseaudio | pipewire, default pulseaudio]
//               [SHORTEST GAP s, default 0.4] [LONGEST GAP s, default 0.9] [-- PROGRAM OPTIONS...]
// Gaps over ten seconds let the output rest between presses and wake at the next. The seed is printed; PAD_SEED sets
// it. Exit status: 0 every start kept its period, 3 some start raised it, 1 the panel failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "bench/load/bench_session.h"
#include "tests/load/panel_places.h"

using namespace pad::test;
using namespace std::chrono_literals;

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::atoi(argv[1]) : 10;
    const int presses = argc > 2 ? std::atoi(argv[2]) : 60;
    const std::string stack = argc > 3 ? argv[3] : "pulseaudio";
    const double shortest = argc > 4 ? std::atof(argv[4]) : 0.4;
    const double longest = argc > 5 ? std::atof(argv[5]) : 0.9;
    QStringList options;
    for (int i = 6; i < argc; ++i)
        if (i > 6 || std::string(argv[i]) != "--")
            options << QString::fromLocal8Bit(argv[i]);
    if (starts < 1 || presses < 1 || (stack != "pulseaudio" && stack != "pipewire") || longest < shortest) {
        std::fprintf(stderr, "usage: period_hold [STARTS] [PRESSES] [pulseaudio|pipewire] [SHORTEST] [LONGEST] "
                             "[-- OPTIONS]\n");
        return 2;
    }
    const unsigned seed = std::getenv("PAD_SEED") ? static_cast<unsigned>(std::atol(std::getenv("PAD_SEED")))
                                                  : static_cast<unsigned>(std::random_device{}());
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> gap(shortest, longest);

    BenchSession session(stack);
    if (!session.open())
        return 1;
    std::printf("program: %s %s; %s; %d presses a start, gaps %.2f-%.2f s, seed %u; %s\n", PAD_PROGRAM,
                options.join(' ').toLocal8Bit().constData(), stack.c_str(), presses, shortest, longest, seed,
                loadAverages().c_str());
    int kept = 0;
    for (int start = 1; start <= starts; ++start) {
        if (!session.startProgram(options))
            return 1;
        // As a person starts playing: the window is there, the kit decodes meanwhile, the output rests at first.
        std::this_thread::sleep_for(1500ms);
        for (int press = 0; press < presses; ++press) {
            session.x().pressButton(padButton(1));
            std::this_thread::sleep_for(80ms);
            session.x().releaseButton();
            std::this_thread::sleep_for(std::chrono::duration<double>(gap(random)) - 80ms);
        }
        if (!session.endProgram()) {
            std::fprintf(stderr, "the panel did not end:\n%s\n", session.program().standardError().c_str());
            return 1;
        }
        const Dropouts counted = dropouts(session.program().standardError());
        bool raised = false;
        std::string said;
        for (const std::string& line : session.saidOfOutput()) {
            raised = raised || line.find("period raised") != std::string::npos;
            said += "\n    " + line;
        }
        kept += raised ? 0 : 1;
        std::printf("start %2d: %s; %lld underruns heard%s\n", start, raised ? "raised" : "kept its period",
                    counted.underruns, said.c_str());
        std::fflush(stdout);
    }
    std::printf("%d of %d starts kept the default period through %d presses; %s\n", kept, starts, presses,
                loadAverages().c_str());
    return kept == starts ? 0 : 3;
}
