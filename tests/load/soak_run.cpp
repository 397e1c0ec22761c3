// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/load/soak_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "tests/load/panel_places.h"
#include "tests/load/waiting.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Clicks go out in batches, each followed by a ping: the program never falls further behind than one batch.
constexpr int Batch = 50;

// The program's resident memory once a second, from its own thread.
class MemoryWatch {
public:
    // The time is taken after the reading, so a sample marks when the figure was known rather than
    // when it was asked for.
    struct Sample {
        Clock::time_point at;
        long kb;
    };

    // Reads the program from a second thread until stop(), so the program must outlive the watch.
    explicit MemoryWatch(const PanelProgram& program)
        : m_thread([this, &program] {
              while (!m_stop) {
                  const long kb = program.residentKb();
                  // A reading of zero or less is left out, so the samples hold real figures only.
                  // If none succeeds the list stays empty and the result's memory fields keep
                  // their zeros, which the soak test reports as memory never read.
                  if (kb > 0) {
                      std::lock_guard lock(m_mutex);
                      m_samples.push_back({Clock::now(), kb});
                  }
                  // Nothing cuts this sleep short, so stop() can take about a second to join.
                  std::this_thread::sleep_for(1s);
              }
          })
    {
    }
    ~MemoryWatch() { stop(); }
    // May be called twice: runSoak calls it before the summary and the destructor calls it again,
    // when the thread is no longer joinable. On runSoak's early returns the destructor alone ends
    // the thread.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Returns a copy made under the lock, so the caller can walk it while the thread still
    // appends.
    std::vector<Sample> samples()
    {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }

private:
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Sample> m_samples;
    // Declared last because members are built in this order: the thread uses the flag, the mutex
    // and the list as soon as it starts.
    std::thread m_thread;
};

struct Target {
    std::string name;
    Point at;
    bool slider = false;
};

std::vector<Target> soakTargets()
{
    std::vector<Target> targets;
    // Option1 is an array counted from 0, so n = 1 adds Command1, Check1 and Option1(0). With the
    // nine buttons and two sliders below this makes 59 targets, each equally likely.
    for (int n = 1; n <= 16; ++n) {
        targets.push_back({"Command" + std::to_string(n), padButton(n)});
        targets.push_back({"Check" + std::to_string(n), centreOf("Check" + std::to_string(n))});
        targets.push_back({"Option1(" + std::to_string(n - 1) + ")", centreOf("Option1", n - 1)});
    }
    for (const char* name : {"bCommand1", "bCommand2", "Command19", "Command17", "Command20", "Command23", "Command24",
                             "Command25", "Command26"})
        targets.push_back({name, centreOf(name)});
    // A slider has no fixed point; runSoak picks a new place along it for each click.
    for (const char* name : {"Slider1", "Slider2"})
        targets.push_back({name, {}, true});
    return targets;
}

void summariseMemory(const std::vector<MemoryWatch::Sample>& samples, Clock::time_point soakBegan, SoakResult& result)
{
    if (samples.empty())
        return;
    result.firstKb = samples.front().kb;
    result.lastKb = samples.back().kb;
    for (const auto& s : samples)
        result.peakKb = std::max(result.peakKb, s.kb);
    // A leak grows without bound; the allocator and the caches settle. Growth over the last minute of clicking.
    const auto lastMinute = std::find_if(samples.begin(), samples.end(), [&](const MemoryWatch::Sample& s) {
        // The later of the two times wins: a soak of 20 s is measured from its first click, not
        // from 60 s back, so the memory taken by starting the voices does not count as growth.
        return s.at >= std::max(soakBegan, samples.back().at - 60s);
    });
    // Negative when memory shrank.
    result.lastMinuteGrowthKb = samples.back().kb - lastMinute->kb;
    for (std::size_t i = 0; i < samples.size(); i += 10)
        result.residentKbEvery10s.push_back(samples[i].kb);
}

}  // namespace

unsigned soakSeed()
{
    const char* given = std::getenv("PAD_SOAK_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : SoakPlan{}.seed;
}

SoakResult runSoak(XSession& x, PanelProgram& program, const SoakPlan& plan)
{
    SoakResult result;
    MemoryWatch memory(program);

    // All eighteen voices: every loop flag on, the background pads and the sixteen pads started.
    x.click(centreOf("Command17"));
    x.click(centreOf("bCommand1"));
    x.click(centreOf("bCommand2"));
    for (int n = 1; n <= 16; ++n)
        x.click(padButton(n));
    // The answer comes after the clicks above have been handled. Returning here, as after a failed
    // batch, leaves the memory and ping figures at zero.
    if (!x.ping(program.window(), 20s)) {
        result.failure = "no answer after the eighteen starts";
        return result;
    }
    std::this_thread::sleep_for(1500ms);  // past a tick, which would turn a pad that did not play black
    // Each comparison adds 0 or 1, so sixteen pads and two backgrounds give at most 18.
    for (int n = 1; n <= 16; ++n)
        result.playingAtStart += x.pixel(padButton(n)) == Red;
    for (const char* background : {"bCommand1", "bCommand2"})
        result.playingAtStart += x.pixel(centreOf(background)) == Red;

    const std::vector<Target> targets = soakTargets();
    // The seed fixes the order of targets and slider places, which is why failures and describe()
    // print it: the same seed in PAD_SOAK_SEED repeats the run.
    std::mt19937 random(plan.seed);
    // Both bounds are included, hence the size less one.
    std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
    std::uniform_real_distribution<double> along(0.0, 1.0);
    std::vector<long> pings;
    const auto began = Clock::now();
    // Deadlines count from the start, not from the previous batch, so a late batch is caught up by
    // the next ones. With 10000 clicks in 60 s, the first batch may end no sooner than 60 * 50 /
    // 10000 = 0.3 s.
    const auto planned = std::chrono::duration<double>(plan.seconds);
    for (int i = 0; i < plan.clicks; ++i) {
        const Target& target = targets[pick(random)];
        x.click(target.slider ? alongSlider(target.name, along(random)) : target.at);
        if ((i + 1) % Batch != 0)
            continue;
        const auto answer = x.ping(program.window(), 30s);
        if (!answer) {
            result.failure = "no answer after click " + std::to_string(i + 1) + " (seed " + std::to_string(plan.seed) +
                             "); the program " + (program.running() ? "hangs" : "ended");
            return result;
        }
        pings.push_back(answer->count());
        // Keeps to the planned pace; a program slower than that sets the pace itself through the pings.
        std::this_thread::sleep_until(began +
                                      std::chrono::duration_cast<Clock::duration>(planned * (i + 1) / plan.clicks));
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - began).count();

    // Still answering: no error was reported in a message box, and a click on pad 1 still toggles its colour.
    std::this_thread::sleep_for(1200ms);
    result.onlyThePanelShows = x.visibleWindowsOf("padsampler").size() == 1u;
    // The random clicks leave pad 1 in either state, so the colour to wait for depends on the one
    // it has now.
    const bool wasRed = x.pixel(padButton(1)) == Red;
    x.click(padButton(1));
    result.padStillToggles = becomes(x, padButton(1), wasRed ? Black : Red, 10s);
    memory.stop();
    summariseMemory(memory.samples(), began, result);
    std::sort(pings.begin(), pings.end());
    if (!pings.empty()) {
        // The upper middle for an even count: of 200 pings, the 101st. A plan of fewer than 50
        // clicks has no pings and keeps the zeros.
        result.pingMedianMs = pings[pings.size() / 2];
        result.pingMaxMs = pings.back();
    }
    return result;
}

std::string describe(const SoakResult& result, const SoakPlan& plan)
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "%d clicks in %.1f s (seed %u), %d of 18 voices playing; memory first %ld MiB, peak %ld MiB, "
                  "last %ld MiB, last minute's growth %ld KiB; ping median %ld ms, max %ld ms",
                  plan.clicks, result.seconds, plan.seed, result.playingAtStart, result.firstKb / 1024,
                  result.peakKb / 1024, result.lastKb / 1024, result.lastMinuteGrowthKb, result.pingMedianMs,
                  result.pingMaxMs);
    // The list below grows with the length of the soak, so it goes into a string and not into the
    // fixed buffer.
    std::string text = line;
    text += "; resident MiB every 10 s:";
    for (long kb : result.residentKbEvery10s)
        text += " " + std::to_string(kb / 1024);
    return text;
}

}  // namespace pad::test
