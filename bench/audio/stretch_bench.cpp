// SPDX-License-Identifier: GPL-3.0-or-later
// What following the tempo costs: the stretch of each loop of the default kit (as built into the share folder) to
// its whole beats at a few tempi with either engine; from the put to the first frames in the mix, a looping pad
// whose stretch is not made yet, one stretched ahead, and a one-shot pad while another pad's loop is stretched.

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
    const auto engine = state.range(2) != 0 ? LoopStretch::Engine::Finer : LoopStretch::Engine::Faster;
    const Sample& loop = decodedLoop(sound.name);
    if (loop.framesReady() == 0) {
        state.SkipWithError("the default kit is not built");
        return;
    }
    const int beats = TempoFit::beats(loop.framesReady(), Rate, TempoFit::DefaultBpm);
    const int64_t frames = TempoFit::frames(beats, bpm, Rate);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoopStretch::toFrames(loop, frames, Rate, engine));
    state.SetLabel(std::string(sound.name) + ", " + std::to_string(beats) + " beats at " +
                   std::to_string(static_cast<int>(bpm)) + " BPM, " +
                   (engine == LoopStretch::Engine::Finer ? "finer (R3)" : "faster (R2)"));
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
                for (int engine : {0, 1})
                    b->Args({static_cast<int64_t>(i), t, engine});
}

BENCHMARK(stretchKitLoop)->Apply(kitLoopsAndTempi)->Unit(benchmark::kMillisecond);

// A fresh copy of a kit file, played once at the kit's tempo on the slot and stopped, then the tempo set to `bpm`.
std::string playedAtTheKitsTempo(AudioEngine& engine, int slot, const std::filesystem::path& folder, const char* name,
                                 int copy, double bpm)
{
    const std::string path = (folder / (std::to_string(copy) + ".mp3")).string();
    std::filesystem::copy_file(kitFile(name), path, std::filesystem::copy_options::overwrite_existing);
    engine.setStretchTempo(TempoFit::DefaultBpm);
    engine.start(slot, path, StartTerms{true, 1.0f});
    engine.loader().waitIdle();
    engine.stop(slot);
    engine.setStretchTempo(bpm);
    return path;
}

double startToFirstFrames(AudioEngine& engine, int slot, const std::string& path, bool loop = true)
{
    const auto t0 = std::chrono::steady_clock::now();
    const uint32_t generation = engine.start(slot, path, StartTerms{loop, 1.0f});
    while (engine.voiceMixer().startedGeneration(slot) != generation)
        std::this_thread::yield();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void kitLoops(benchmark::internal::Benchmark* b)
{
    const auto& sounds = kit::kitSounds();
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].loop)
            b->Arg(static_cast<int64_t>(i));
}

// The first press of a looping kit pad at 90 BPM (its file counted at the start tempo, 120): the file is decoded
// to its end and the start waits for its whole stretch. A fresh engine each time, so that no cache holds it.
void firstLoopStartAt90(benchmark::State& state)
{
    const auto& sound = kit::kitSounds()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<AudioEngine>(std::make_unique<SilentClockDevice>(Rate, 256), 1);
        engine->setLoopsFollowTempo(true);
        engine->setStretchTempo(90.0);
        state.ResumeTiming();
        state.SetIterationTime(startToFirstFrames(*engine, 0, kitFile(sound.name)));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetLabel(sound.name);
}

BENCHMARK(firstLoopStartAt90)->Apply(kitLoops)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The next press of a looping kit pad that played at 120, after the tempo moved to 90 with the pad stopped: the
// loader has stretched it ahead by then (waited for here), so the start finds it in the cache.
void loopStartAfterTempoChange(benchmark::State& state)
{
    const auto& sound = kit::kitSounds()[static_cast<std::size_t>(state.range(0))];
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "padbench-stretch";
    std::filesystem::create_directories(folder);
    AudioEngine engine(std::make_unique<SilentClockDevice>(Rate, 256), 1);
    engine.setLoopsFollowTempo(true);
    int copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = playedAtTheKitsTempo(engine, 0, folder, sound.name, copy++, 90.0);
        engine.loader().waitIdle();
        state.ResumeTiming();
        state.SetIterationTime(startToFirstFrames(engine, 0, path));
        state.PauseTiming();
        engine.stop(0);
        engine.loader().waitIdle();
        state.ResumeTiming();
    }
    state.SetLabel(sound.name);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(loopStartAfterTempoChange)->Apply(kitLoops)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A one-shot pad started while the loader stretches a four-bar kit loop for another pad (argument 1), or with the
// loader idle (0): the put to its first frames, which the stretch's steps must not hold up by more than a block.
void oneShotDuringStretch(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "padbench-stretch-shot";
    std::filesystem::create_directories(folder);
    AudioEngine engine(std::make_unique<SilentClockDevice>(Rate, 256), 2);
    engine.setLoopsFollowTempo(true);
    const std::string shot = kitFile("S2");
    int copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Played at 120 and stopped, then started at 90 before its stretch ahead is done: the start waits for it.
        const std::string loop = playedAtTheKitsTempo(engine, 0, folder, "S12", copy++, 90.0);
        if (state.range(0) != 0)
            engine.start(0, loop, StartTerms{true, 1.0f});
        else
            engine.loader().waitIdle();
        // Let the loader take the loop's start and get into its stretch.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        state.SetIterationTime(startToFirstFrames(engine, 1, shot, false));
        state.PauseTiming();
        if (state.range(0) != 0)
            state.counters["loop_still_stretching"] += engine.voiceMixer().startedGeneration(0) !=
                                                       engine.voiceMixer().requestedGeneration(0);
        engine.stop(0);
        engine.stop(1);
        engine.loader().waitIdle();
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(oneShotDuringStretch)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace pad::bench
