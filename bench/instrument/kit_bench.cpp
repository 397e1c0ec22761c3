// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread's time to find a dropped folder's sixteen sound files (the list, the name order, and an opening of
// each file until sixteen are found), for kits of 3-second MP3s and of WAVs, with twenty files that are not sound
// (text files, four of them named .mp3) sorted among them. The files are in the page cache after the first round.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/audio/bench_files.h"
#include "instrument/kit_folder.h"

namespace pad::bench {
namespace {

void findKitFiles(benchmark::State& state)
{
    const char* extension = state.range(0) != 0 ? ".mp3" : ".wav";
    BenchFolder folder;
    for (int k = 0; k < 16; ++k) {
        const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
        folder.tone(number + " sound" + extension, 3.0, 200.0 + 20.0 * k);
        std::ofstream(folder.root() + "/" + number + " notes.txt") << "not a sound\n";
        if (k % 4 == 0)
            std::ofstream(folder.root() + "/" + number + " fake.mp3") << "not a sound either\n";
    }
    std::size_t found = 0;
    for (auto _ : state) {
        const auto files = soundFilesIn(folder.root(), 16);
        found = files.size();
        benchmark::DoNotOptimize(files.data());
    }
    state.counters["sound_files"] = static_cast<double>(found);
}
BENCHMARK(findKitFiles)->ArgName("mp3")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pad::bench
