// Ten thousand random clicks in about a minute over every control a player uses while playing (the pads, "SYN",
// the loop flags, the mix buttons, the selection and both sliders), after all eighteen voices have been started.
// The program must come out of it answering, with flat memory, no sanitizer report and no dropout of its own.
// The window, the sample pickers, rec and stop are left alone: they open dialogs or end the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/audio/sound_files.h"
#include "tests/load/panel_places.h"
#include "tests/load/panel_program.h"
#include "tests/load/private_sound_server.h"
#include "tests/load/waiting.h"
#include "tests/load/x_session.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Clicks = 10000;
constexpr auto Planned = 60s;
// Clicks go out in batches, each followed by a ping: the program never falls further behind than one batch.
constexpr int Batch = 50;

// The program's resident memory once a second, from its own thread.
class MemoryWatch {
public:
    explicit MemoryWatch(const PanelProgram& program)
        : m_thread([this, &program] {
              while (!m_stop) {
                  const long kb = program.residentKb();
                  if (kb > 0) {
                      std::lock_guard lock(m_mutex);
                      m_samples.push_back({Clock::now(), kb});
                  }
                  std::this_thread::sleep_for(1s);
              }
          })
    {
    }
    ~MemoryWatch() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    struct Sample {
        Clock::time_point at;
        long kb;
    };
    std::vector<Sample> samples()
    {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }

private:
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Sample> m_samples;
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
    for (int n = 1; n <= 16; ++n) {
        targets.push_back({"Command" + std::to_string(n), padButton(n)});
        targets.push_back({"Check" + std::to_string(n), centreOf("Check" + std::to_string(n))});
        targets.push_back({"Option1(" + std::to_string(n - 1) + ")", centreOf("Option1", n - 1)});
    }
    for (const char* name : {"bCommand1", "bCommand2", "Command19", "Command17", "Command20", "Command23",
                             "Command24", "Command25", "Command26"})
        targets.push_back({name, centreOf(name)});
    for (const char* name : {"Slider1", "Slider2"})
        targets.push_back({name, {}, true});
    return targets;
}


unsigned seed()
{
    const char* given = std::getenv("PAD_SOAK_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261222u;
}

TEST(Soak, TenThousandClicksLeaveThePanelAnsweringWithFlatMemoryAndNoDropout)
{
    TempFolder files;
    PrivateSoundServer sound(files.path("sound"));
    ASSERT_TRUE(sound.start()) << "the test's own sound server did not start";
    XSession x;
    if (!x.ok())
        GTEST_SKIP() << x.why();
    PanelProgram program(x, files.root());
    // A sanitizer build keeps freed blocks aside to catch their later use, by default up to 256 MiB, which would
    // pass for a leak over a minute; a smaller store still catches a use soon after the free.
    program.setEnvironment("ASAN_OPTIONS", "quarantine_size_mb=16");
    ASSERT_TRUE(program.start()) << "the panel never answered:\n" << program.standardError();
    MemoryWatch memory(program);

    // All eighteen voices: every loop flag on, the background pads and the sixteen pads started.
    x.click(centreOf("Command17"));
    x.click(centreOf("bCommand1"));
    x.click(centreOf("bCommand2"));
    for (int n = 1; n <= 16; ++n)
        x.click(padButton(n));
    ASSERT_TRUE(x.ping(program.window(), 20s)) << program.standardError();
    std::this_thread::sleep_for(1500ms);  // past a tick, which would turn a pad that did not play black
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(x.pixel(padButton(n)), Red) << "pad " << n << " is not playing";
    for (const char* background : {"bCommand1", "bCommand2"})
        EXPECT_EQ(x.pixel(centreOf(background)), Red) << background << " is not playing";

    const std::vector<Target> targets = soakTargets();
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
    std::uniform_real_distribution<double> along(0.0, 1.0);
    std::vector<long> pings;
    const auto began = Clock::now();
    const auto soakBegan = began;
    for (int i = 0; i < Clicks; ++i) {
        const Target& target = targets[pick(random)];
        x.click(target.slider ? alongSlider(target.name, along(random)) : target.at);
        if ((i + 1) % Batch != 0)
            continue;
        const auto answer = x.ping(program.window(), 30s);
        ASSERT_TRUE(answer) << "no answer after click " << i + 1 << " (seed " << seed() << "); the program "
                            << (program.running() ? "hangs" : "ended") << ":\n"
                            << program.standardError().substr(0, 6000);
        pings.push_back(answer->count());
        // Keeps to the planned pace; a program slower than that sets the pace itself through the pings.
        std::this_thread::sleep_until(began + Planned * (i + 1) / Clicks);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - soakBegan).count();

    // Still answering: no error was reported in a message box, and a click on pad 1 still toggles its colour.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(x.visibleWindowsOf("padsampler").size(), 1u) << "a window besides the panel:\n" << program.standardError();
    const bool wasRed = x.pixel(padButton(1)) == Red;
    x.click(padButton(1));
    EXPECT_TRUE(becomes(x, padButton(1), wasRed ? Black : Red, 10s))
        << "pad 1 did not turn " << (wasRed ? "black" : "red");
    const auto samples = memory.samples();
    memory.stop();

    x.click(centreOf("Command18"));  // "I/O": the engine says its dropouts as the program ends
    const bool ended = program.endsWithin(60000);
    const std::string errors = program.standardError();
    EXPECT_TRUE(ended) << "the program did not end normally after I/O:\n" << errors.substr(0, 6000);
    EXPECT_EQ(sanitizerReport(errors), "");
    // Not one dropout: the output keeps a period and a half in the server's buffer, which held without an underrun
    // for a minute of eighteen voices under 16 busy threads on 15 cores. A click that held up the mix would show here.
    const Dropouts counted = dropouts(errors);
    EXPECT_EQ(counted.underruns, 0) << dropoutLine(errors);
    EXPECT_EQ(counted.framesWaited, 0) << dropoutLine(errors);

    ASSERT_FALSE(samples.empty());
    long peak = 0;
    for (const auto& s : samples)
        peak = std::max(peak, s.kb);
    // A leak grows without bound; the allocator and the caches settle. Growth over the last minute of clicking.
    const auto lastMinute = std::find_if(samples.begin(), samples.end(), [&](const MemoryWatch::Sample& s) {
        return s.at >= std::max(soakBegan, samples.back().at - 60s);
    });
    const long growthKb = samples.back().kb - lastMinute->kb;
    std::sort(pings.begin(), pings.end());
    std::printf("soak: %d clicks in %.1f s (seed %u); memory first %ld MiB, peak %ld MiB, last %ld MiB, "
                "last minute's growth %ld KiB; ping median %ld ms, max %ld ms; %lld underruns, %lld frames waited\n",
                Clicks, seconds, seed(), samples.front().kb / 1024, peak / 1024, samples.back().kb / 1024, growthKb,
                pings[pings.size() / 2], pings.back(), counted.underruns, counted.framesWaited);
    std::string series;
    for (std::size_t i = 0; i < samples.size(); i += 10)
        series += " " + std::to_string(samples[i].kb / 1024);
    std::printf("soak: resident MiB every 10 s:%s\n", series.c_str());
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("rss_first_kb", std::to_string(samples.front().kb));
    RecordProperty("rss_peak_kb", std::to_string(peak));
    RecordProperty("rss_last_kb", std::to_string(samples.back().kb));
    RecordProperty("ping_max_ms", std::to_string(pings.back()));
    RecordProperty("underruns", std::to_string(counted.underruns));
    EXPECT_LT(growthKb, 50 * 1024) << "memory grew through the soak";
}

}  // namespace
}  // namespace pad::test
