// The soak on an optimised build, judged by what a listener hears: ten thousand random clicks in a minute with all
// eighteen voices playing, on an X server and a sound server of its own, and then the engine's dropout line.
// The goal is no underrun and no frame waited for decoding; memory should stay flat.
//   soak [period frames, 0 = the program's default] [seconds, default 60] [clicks, default 10000]
// Exit status: 0 goal met, 3 dropouts heard, 1 the panel failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/audio/sound_files.h"
#include "tests/load/panel_places.h"
#include "tests/load/panel_program.h"
#include "tests/load/private_sound_server.h"
#include "tests/load/soak_run.h"
#include "tests/load/x_session.h"

using namespace pad::test;

int main(int argc, char** argv)
{
    const int period = argc > 1 ? std::atoi(argv[1]) : 0;
    SoakPlan plan;
    plan.seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    plan.clicks = argc > 3 ? std::atoi(argv[3]) : 10000;
    plan.seed = soakSeed();

    TempFolder files;
    PrivateSoundServer sound(files.path("sound"));
    if (!sound.start()) {
        std::fprintf(stderr, "the sound server did not start\n");
        return 1;
    }
    XSession x;
    if (!x.ok()) {
        std::fprintf(stderr, "%s\n", x.why().c_str());
        return 1;
    }
    PanelProgram program(x, files.root());
    if (period > 0)
        program.setEnvironment("PADSAMPLER_PERIOD", QString::number(period));
    if (!program.start()) {
        std::fprintf(stderr, "the panel did not start:\n%s\n", program.standardError().c_str());
        return 1;
    }
    std::printf("program: %s; period: %s\n", PAD_PROGRAM,
                period > 0 ? (std::to_string(period) + " frames, fixed").c_str() : "the program's default");
    const SoakResult result = runSoak(x, program, plan);
    if (!result.failure.empty()) {
        std::fprintf(stderr, "%s\n%s\n", result.failure.c_str(), program.standardError().substr(0, 6000).c_str());
        return 1;
    }
    x.click(centreOf("Command18"));
    const bool ended = program.endsWithin(30000);
    const std::string errors = program.standardError();
    const Dropouts counted = dropouts(errors);
    std::printf("soak: %s\n", describe(result, plan).c_str());
    std::printf("underruns: %lld; frames waited for decoding: %lld; ended normally: %s\n", counted.underruns,
                counted.framesWaited, ended ? "yes" : "no");
    // What the program said of its output while it ran: the period it raised, a lost server.
    std::size_t from = 0;
    while (from < errors.size()) {
        const std::size_t end = errors.find('\n', from);
        const std::string line = errors.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.rfind("padsampler: ", 0) == 0)
            std::printf("  said: %s\n", line.c_str());
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    if (!ended || !result.padStillToggles)
        return 1;
    return counted.underruns > 0 || counted.framesWaited > 0 ? 3 : 0;
}
