// SPDX-License-Identifier: GPL-3.0-or-later
// What the mix costs on one core: N voices of looping stereo samples rendered in device periods.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/audio/bench_files.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample_loader.h"

namespace pad::bench {
namespace {

constexpr int Rate = 44100;
constexpr int Period = 256;

void mixVoices(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    BenchFolder folder;
    const std::string path = folder.tone("loop.wav", 2.0);
    AudioEngine engine(std::make_unique<ManualDevice>(Rate, Period), voices);
    for (int slot = 0; slot < voices; ++slot) {
        engine.setGains(slot, 0.05f, 0.04f);
        engine.start(slot, path, {.loop = true});
    }
    engine.loader().waitIdle();
    std::vector<float> out(Period * 2);
    engine.voiceMixer().render(out.data(), Period);
    for (auto _ : state) {
        engine.voiceMixer().render(out.data(), Period);
        benchmark::DoNotOptimize(out.data());
    }
    if (engine.voiceMixer().activeVoices() != voices)
        state.SkipWithError("not every voice played");
    // Seconds of sound per second of work: how many times faster than real time one core mixes.
    state.counters["realtime_x"] = benchmark::Counter(
        static_cast<double>(Period) / Rate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(mixVoices)->Arg(18)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pad::bench
