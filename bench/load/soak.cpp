// SPDX-License-Identifier: GPL-3.0-or-later
// The soak on an optimised build, judged by what a listener hears: ten thousand random clicks in a minute with all
// eighteen voices playing, on an X server and a sound server of its own, and then the engine's dropout line.
// The goal is no underrun and no frame waited for decoding; memory should stay flat.
//   soak [period frames, 0 = the program's default] [seconds, default 60] [clicks, default 10000]
//        [pulseaudio | pipewire, default pulseaudio]
// Exit status: 0 goal met, 3 dropouts heard, 1 the panel failed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/load/bench_session.h"
#include "tests/load/panel_places.h"
#include "tests/load/soak_run.h"

using namespace pad::test;

int main(int argc, char** argv)
{
    const int period = argc > 1 ? std::atoi(argv[1]) : 0;
    SoakPlan plan;
    plan.seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    plan.clicks = argc > 3 ? std::atoi(argv[3]) : 10000;
    plan.seed = soakSeed();

    BenchSession session(argc > 4 ? argv[4] : "pulseaudio");
    if (!session.open())
        return 1;
    std::vector<std::string> environment;
    if (period > 0)
        environment.push_back("PADSAMPLER_PERIOD=" + std::to_string(period));
    if (!session.startProgram({}, environment))
        return 1;
    XSession& x = session.x();
    PanelProgram& program = session.program();
    std::printf("program: %s; period: %s; %s; %s\n", PAD_PROGRAM,
                period > 0 ? (std::to_string(period) + " frames, fixed").c_str() : "the program's default",
                session.stack().c_str(), loadAverages().c_str());
    const SoakResult result = runSoak(x, program, plan);
    if (!result.failure.empty()) {
        std::fprintf(stderr, "%s\n%s\n", result.failure.c_str(), program.standardError().substr(0, 6000).c_str());
        return 1;
    }
    const bool ended = session.endProgram();
    const std::string errors = program.standardError();
    const Dropouts counted = dropouts(errors);
    std::printf("soak: %s\n", describe(result, plan).c_str());
    std::printf("underruns: %lld; frames waited for decoding: %lld; ended normally: %s\n", counted.underruns,
                counted.framesWaited, ended ? "yes" : "no");
    // What the program said of its output while it ran: the period it raised, a lost server.
    for (const std::string& line : session.saidOfOutput())
        std::printf("  said: %s\n", line.c_str());
    std::printf("%s\n", loadAverages().c_str());
    if (!ended || !result.padStillToggles)
        return 1;
    return counted.underruns > 0 || counted.framesWaited > 0 ? 3 : 0;
}
