// SPDX-License-Identifier: GPL-3.0-or-later
// The time from a URL put to the sound's arrival at the sound server's monitor of the default sink, measured
// through the real server (run with the test sound server: source tools/sound-server.sh start).
// Prints the device obtained and the median, minimum and maximum over a number of starts.
// Usage: sink_latency [STARTS [PAUSE_MS [PERIOD]]]   (PERIOD: frames, fixed; 0 or none: the engine's default)

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/audio/bench_files.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_engine.h"
#include "platform/api/media_player.h"

using Clock = std::chrono::steady_clock;

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    // The pause between starts: longer than a second lets an idle output rest, so the start must wake it.
    const int gapMs = argc > 2 ? std::atoi(argv[2]) : 150;
    pad::bench::BenchFolder folder;
    const std::string path = folder.tone("click.wav", 0.05, 1000.0);

    // Small fragments, so that a fragment's arrival time is the sound's arrival time to within 1.5 ms.
    pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.fragsize = 64 * 4;
    int error = 0;
    pa_simple* monitor = pa_simple_new(nullptr, "sink latency", PA_STREAM_RECORD, nullptr, "monitor", &spec, nullptr,
                                       &attr, &error);
    if (!monitor) {
        std::fprintf(stderr, "no monitor: %s\n", pa_strerror(error));
        return 1;
    }
    std::atomic<bool> running{true};
    std::atomic<int64_t> heardAt{0};
    std::thread reader([&] {
        std::vector<int16_t> fragment(64 * 2);
        while (running) {
            if (pa_simple_read(monitor, fragment.data(), fragment.size() * sizeof(int16_t), &error) < 0)
                break;
            const auto now = Clock::now().time_since_epoch().count();
            for (int16_t v : fragment)
                if (std::abs(v) > 1000) {
                    int64_t expected = 0;
                    heardAt.compare_exchange_strong(expected, now);
                    break;
                }
        }
    });

    auto engine = pad::AudioEngine::openDefaultOutput(1, argc > 3 ? std::atoi(argv[3]) : 0);
    std::printf("device: %s\n", engine->device().describe().c_str());
    pad::MediaPlayer player(*engine, 0);
    player.settings.setVolume(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> delays;
    for (int i = 0; i < runs; ++i) {
        heardAt = 0;
        const auto put = Clock::now();
        player.setURL(path);
        while (heardAt == 0 && Clock::now() - put < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (heardAt != 0)
            delays.push_back(static_cast<double>(heardAt - put.time_since_epoch().count()) / 1e6);
        // Random-ish spacing, so the put does not always fall at the same point of the period.
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs + (i * 37) % 50));
    }
    running = false;
    player.close();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    reader.join();
    pa_simple_free(monitor);
    if (delays.empty()) {
        std::printf("nothing arrived\n");
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("put to monitor, %zu of %d starts: median %.2f ms, min %.2f ms, max %.2f ms\n", delays.size(), runs,
                delays[delays.size() / 2], delays.front(), delays.back());
    return 0;
}
