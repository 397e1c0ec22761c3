// SPDX-License-Identifier: GPL-3.0-or-later
// From a URL put to the voice's first frames in the mix, on a device that keeps real time (256-frame periods), for
// a 10-second MP3 that is cached and one that is not. Reported per start: the caller's time in the put, the time
// until the loader has handed the sample to the mixer, and the time until the mix played its first frames.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/audio/bench_files.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample_loader.h"
#include "platform/audio/silent_clock_device.h"
#include "platform/api/media_player.h"

namespace pad::bench {
namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void startToFirstFrames(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    BenchFolder folder;
    const std::string original = folder.tone("ten seconds.mp3", 10.0);
    AudioEngine engine(std::make_unique<SilentClockDevice>(44100, 256), 1);
    MediaPlayer player(engine, 0);
    int copy = 0;
    double caller = 0.0;
    double ready = 0.0;
    for (auto _ : state) {
        std::string path = original;
        if (!cached) {
            // A file never seen before, so that nothing comes from the cache.
            path = original + "." + std::to_string(copy++) + ".mp3";
            state.PauseTiming();
            std::filesystem::copy_file(original, path);
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        player.setURL(path);
        const auto t1 = Clock::now();
        const uint32_t generation = engine.voiceMixer().requestedGeneration(0);
        engine.loader().waitAnswered();
        const auto t2 = Clock::now();
        while (engine.voiceMixer().startedGeneration(0) != generation)
            std::this_thread::yield();
        const auto t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
        caller += microseconds(t1 - t0);
        ready += microseconds(t2 - t0);
        state.PauseTiming();
        player.close();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state.ResumeTiming();
    }
    state.counters["caller_us"] = caller / static_cast<double>(state.iterations());
    state.counters["handed_to_mixer_us"] = ready / static_cast<double>(state.iterations());
    state.counters["period_us"] = 256.0 / 44100.0 * 1e6;
}

BENCHMARK(startToFirstFrames)
    ->ArgName("cached")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50);

}  // namespace
}  // namespace pad::bench
