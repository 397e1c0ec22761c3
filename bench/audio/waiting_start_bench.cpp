// SPDX-License-Identifier: GPL-3.0-or-later
// What starts that wait for their beat cost the render: 18 looping voices, beside 0 or 18 starts held for a bar
// that does not come during the run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/audio/bench_files.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/audio/sample_loader.h"
#include "platform/audio/voice_mixer.h"

namespace pad::bench {
namespace {

constexpr int MixRate = 44100;
constexpr int MixPeriod = 256;
constexpr int Playing = 18;

void mixWithWaitingStarts(benchmark::State& state)
{
    const int waiting = static_cast<int>(state.range(0));
    BenchFolder folder;
    const std::string path = folder.tone("loop.wav", 2.0);
    AudioEngine engine(std::make_unique<ManualDevice>(MixRate, MixPeriod), Playing + waiting);
    for (int slot = 0; slot < Playing + waiting; ++slot) {
        engine.setGains(slot, 0.05f, 0.04f);
        StartTerms terms{.loop = true};
        if (slot >= Playing) {
            terms.atBeat = 1e9;  // a bar far beyond the run
            terms.quantum = 4.0;
        }
        engine.start(slot, path, terms);
    }
    engine.loader().waitIdle();
    std::vector<float> out(MixPeriod * 2);
    engine.voiceMixer().render(out.data(), MixPeriod);
    for (auto _ : state) {
        engine.voiceMixer().render(out.data(), MixPeriod);
        benchmark::DoNotOptimize(out.data());
    }
    if (engine.voiceMixer().activeVoices() != Playing || engine.voiceMixer().waitingStarts() != waiting)
        state.SkipWithError("not every voice played or waited");
    state.counters["realtime_x"] = benchmark::Counter(
        static_cast<double>(MixPeriod) / MixRate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(mixWithWaitingStarts)->Arg(0)->Arg(18)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pad::bench
