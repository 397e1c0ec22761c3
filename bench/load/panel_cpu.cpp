// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the built program as it runs for a player: processor time (user + system, from /proc/PID/stat) over a
// stretch with nothing playing once start-up has settled, then over a stretch with all eighteen voices looping,
// then over a pause after them, before the output rests; resident memory, and the engine's dropout line when it
// ends. Runs on an X server and a sound server of its own.
//   panel_cpu [seconds per stretch, default 20] [pulseaudio | pipewire, default pulseaudio] [period frames, 0 = the
//             program's default] [program options, such as --link]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/load/bench_session.h"
#include "tests/load/panel_places.h"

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
    const int period = argc > 3 ? std::atoi(argv[3]) : 0;
    BenchSession session(argc > 2 ? argv[2] : "pulseaudio");
    if (!session.open())
        return 1;
    QStringList options;
    if (period > 0)
        options << "--period" << QString::number(period);
    for (int i = 4; i < argc; ++i)
        options << argv[i];
    if (!session.startProgram(options))
        return 1;
    XSession& x = session.x();
    PanelProgram& program = session.program();
    std::printf("program: %s %s; %s; period %s; %s\n", PAD_PROGRAM, options.join(' ').toStdString().c_str(),
                session.stack().c_str(), period > 0 ? std::to_string(period).c_str() : "the program's default",
                loadAverages().c_str());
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

    // Every pad stopped: the output keeps running through a pause (its rest comes after ten seconds of silence),
    // so this is what a pause between phrases costs.
    for (int n = 1; n <= 16; ++n)
        x.click(padButton(n));
    x.click(centreOf("bCommand1"));
    x.click(centreOf("bCommand2"));
    x.ping(program.window(), 20s);
    std::this_thread::sleep_for(1s);
    std::printf("a pause after playing, output running: %.2f %% of a core over 7 s\n",
                percentOfACore(program, 7s));

    const bool ended = session.endProgram();
    const std::string line = dropoutLine(program.standardError());
    std::printf("ended normally: %s; dropouts: %s\n", ended ? "yes" : "no",
                line.empty() ? "none counted" : line.c_str());
    for (const std::string& said : session.saidOfOutput())
        std::printf("  said: %s\n", said.c_str());
    return ended ? 0 : 1;
}
