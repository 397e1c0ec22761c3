// Measures the built program as it runs for a player: processor time (user + system, from /proc/PID/stat) over a
// stretch with nothing playing once start-up has settled, then over a stretch with all eighteen voices looping,
// resident memory, and the engine's dropout line when it ends. Runs on an X server and a sound server of its own.
//   panel_cpu [seconds per stretch, default 20 [program options, such as --link]]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/audio/sound_files.h"
#include "tests/load/panel_places.h"
#include "tests/load/panel_program.h"
#include "tests/load/private_sound_server.h"
#include "tests/load/x_session.h"

using namespace pad::test;
using namespace std::chrono_literals;

namespace {

double percentOfACore(const PanelProgram& program, std::chrono::seconds stretch)
{
    const long long before = program.cpuTicks();
    const auto began = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(stretch);
    const long long after = program.cpuTicks();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return 100.0 * static_cast<double>(after - before) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::chrono::seconds stretch(argc > 1 ? std::atoi(argv[1]) : 20);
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
    QStringList options;
    for (int i = 2; i < argc; ++i)
        options << argv[i];
    program.setArguments(options);
    if (!program.start()) {
        std::fprintf(stderr, "the panel did not start:\n%s\n", program.standardError().c_str());
        return 1;
    }
    std::printf("program: %s %s\n", PAD_PROGRAM, options.join(' ').toStdString().c_str());
    std::this_thread::sleep_for(5s);  // start-up settles: the first paints, and the output's first rest
    std::printf("idle, nothing playing: %.2f %% of a core over %lld s; resident %ld MiB\n",
                percentOfACore(program, stretch), static_cast<long long>(stretch.count()), program.residentKb() / 1024);

    x.click(centreOf("Command17"));
    x.click(centreOf("bCommand1"));
    x.click(centreOf("bCommand2"));
    for (int n = 1; n <= 16; ++n)
        x.click(padButton(n));
    x.ping(program.window(), 20s);
    std::this_thread::sleep_for(2s);
    int red = 0;
    for (int n = 1; n <= 16; ++n)
        red += x.pixel(padButton(n)) == Red;
    red += x.pixel(centreOf("bCommand1")) == Red;
    red += x.pixel(centreOf("bCommand2")) == Red;
    std::printf("%d voices sounding: %.2f %% of a core over %lld s; resident %ld MiB\n", red,
                percentOfACore(program, stretch), static_cast<long long>(stretch.count()), program.residentKb() / 1024);

    x.click(centreOf("Command18"));
    const bool ended = program.endsWithin(30000);
    const std::string line = dropoutLine(program.standardError());
    std::printf("ended normally: %s; dropouts: %s\n", ended ? "yes" : "no",
                line.empty() ? "none counted" : line.c_str());
    return ended ? 0 : 1;
}
