// SPDX-License-Identifier: GPL-3.0-or-later
// What following the tempo costs the loader: the stretch of each loop of the default kit (as built into the share
// folder) to its whole beats at a few tempi, and the start of a looping pad whose stretch is not cached yet, from
// the put to its first frames in the mix.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/audio/loop_stretch.h"
#include "platform/audio/sample.h"
#include "platform/audio/sample_decoder.h"
#include "platform/audio/sample_loader.h"
#include "platform/audio/silent_clock_device.h"
#include "platform/audio/tempo_fit.h"
#include "platform/audio/voice_mixer.h"
#include "tools/kit/kit_table.h"

namespace pad::bench {
namespace {

constexpr int Rate = 44100;
const double Tempi[] = {90.0, 100.0, 140.0, 160.0};

std::string kitFile(const char* name)
{
    return std::string(PAD_KIT_DIR) + "/" + name + ".mp3";
}

// The kit's loops, decoded once for all the benchmarks.
const Sample& decodedLoop(const char* name)
{
    static std::map<std::string, std::unique_ptr<Sample>> loops;
    auto& sample = loops[name];
    if (!sample) {
        sample = std::make_unique<Sample>();
        SampleDecoder decoder(Rate);
        std::string error;
        if (decoder.open(kitFile(name), error))
            while (decoder.decodeBlock(*sample)) {
            }
        sample->finish();
    }
    return *sample;
}

void stretchKitLoop(benchmark::State& state)
{
    const auto& sound = kit::kitSounds()[static_cast<std::size_t>(state.range(0))];
    const double bpm = Tempi[state.range(1)];
    const Sample& loop = decodedLoop(sound.name);
    if (loop.framesReady() == 0) {
        state.SkipWithError("the default kit is not built");
        return;
    }
    const int beats = TempoFit::beats(loop.framesReady(), Rate, TempoFit::DefaultBpm);
    const int64_t frames = TempoFit::frames(beats, bpm, Rate);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoopStretch::toFrames(loop, frames, Rate));
    state.SetLabel(std::string(sound.name) + ", " + std::to_string(beats) + " beats at " +
                   std::to_string(static_cast<int>(bpm)) + " BPM");
    // Seconds of stretched sound per second of stretching.
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / Rate,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void kitLoopsAndTempi(benchmark::internal::Benchmark* b)
{
    const auto& sounds = kit::kitSounds();
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].loop)
            for (int t = 0; t < static_cast<int>(std::size(Tempi)); ++t)
                b->Args({static_cast<int64_t>(i), t});
}

BENCHMARK(stretchKitLoop)->Apply(kitLoopsAndTempi)->Unit(benchmark::kMillisecond);

// The first start of a looping kit pad at 90 BPM: decoded to its end and stretched before it sounds. A fresh copy
// of the file each time, so that neither cache holds it.
void followingLoopStart(benchmark::State& state)
{
    const auto& sound = kit::kitSounds()[static_cast<std::size_t>(state.range(0))];
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "padbench-stretch";
    std::filesystem::create_directories(folder);
    AudioEngine engine(std::make_unique<SilentClockDevice>(Rate, 256), 1);
    engine.setLoopsFollowTempo(true);
    engine.setStretchTempo(90.0);
    engine.setGains(0, 1.0f, 1.0f);
    int copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = (folder / (std::to_string(copy++) + ".mp3")).string();
        std::filesystem::copy_file(kitFile(sound.name), path, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const uint32_t generation = engine.start(0, path, StartTerms{true, 1.0f});
        while (engine.voiceMixer().startedGeneration(0) != generation)
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        engine.stop(0);
        engine.loader().waitIdle();
        state.ResumeTiming();
    }
    state.SetLabel(sound.name);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void kitLoops(benchmark::internal::Benchmark* b)
{
    const auto& sounds = kit::kitSounds();
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].loop)
            b->Arg(static_cast<int64_t>(i));
}

BENCHMARK(followingLoopStart)->Apply(kitLoops)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace pad::bench
