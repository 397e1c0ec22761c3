// SPDX-License-Identifier: GPL-3.0-or-later
// The loader thread sleeps while it has nothing to do: a program left open on a desk must not wake a core fifty
// times a second. Its wake-ups are read from the kernel's count of the thread's voluntary context switches.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

// The voluntary context switches of this process's thread of that name so far; -1 when there is none.
long voluntarySwitches(const std::string& threadName)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != threadName)
            continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

long wakesOver(std::chrono::milliseconds span)
{
    const long before = voluntarySwitches("pad-loader");
    std::this_thread::sleep_for(span);
    return voluntarySwitches("pad-loader") - before;
}

class LoaderIdle : public EngineTest {};

TEST_F(LoaderIdle, SleepsFromTheStartUntilARequest)
{
    ASSERT_GE(voluntarySwitches("pad-loader"), 0) << "no thread named pad-loader";
    std::this_thread::sleep_for(50ms);  // past its first wait
    EXPECT_LE(wakesOver(400ms), 1);
}

TEST_F(LoaderIdle, SleepsAgainOnceAPlayedSampleIsFreed)
{
    const std::string path = files.path("short.wav");
    writeSound(path, Rate, 2, Rate / 10, sine(440.0, 0.5), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    player(0).setURL(path);
    settle();
    renderSeconds(0.3);  // the sample ends; its hold goes back to the loader
    ASSERT_FALSE(engine.isPlaying(0));
    // The loader still looks for the returned hold now and then; once it has freed it, it has nothing left out.
    std::this_thread::sleep_for(200ms);
    EXPECT_LE(wakesOver(400ms), 1);
}

TEST_F(LoaderIdle, KeepsCollectingWhileASampleIsOut)
{
    // A looping sample stays with the mixer: the loader must go on looking for holds given back, or a later
    // restart's old sample would never be freed.
    const std::string path = files.path("loop.wav");
    writeSound(path, Rate, 2, Rate / 10, sine(440.0, 0.5), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    player(0).settings.setMode("loop", true);
    player(0).setURL(path);
    settle();
    renderSeconds(0.05);
    ASSERT_TRUE(engine.isPlaying(0));
    EXPECT_GE(wakesOver(400ms), 2);
}

}  // namespace
}  // namespace pad::test
