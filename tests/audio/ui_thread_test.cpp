// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's UI-side calls share unlocked state with the UI thread (a slot's wanted flag, the loader's queue
// order), so a call from another thread is a fault even when it happens to work. Debug and sanitizer builds end
// the program on such a call; release builds do not check.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"

namespace pad::test {
namespace {

struct OffThreadCall {
    const char* name;
    std::function<void(AudioEngine&)> call;
};

TEST(UiThreadDeathTest, EngineCallsOffTheUiThreadEndTheProgramInDebugBuilds)
{
#if defined(NDEBUG)
    GTEST_SKIP() << "the UI-thread check is compiled out of release builds";
#else
    // The engine runs a loader thread: the child must start afresh rather than fork a threaded process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OffThreadCall calls[] = {
        {"AudioEngine::start", [](AudioEngine& e) { e.start(0, "/nonexistent.wav"); }},
        {"AudioEngine::stop", [](AudioEngine& e) { e.stop(0); }},
        {"AudioEngine::setGains", [](AudioEngine& e) { e.setGains(0, 1.0f, 1.0f); }},
        {"AudioEngine::settleLoop", [](AudioEngine& e) { e.settleLoop(0, 0, true); }},
        {"AudioEngine::isPlaying", [](AudioEngine& e) { (void)e.isPlaying(0); }},
    };
    for (const OffThreadCall& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                AudioEngine engine(std::make_unique<ManualDevice>(44100, 256), 1);
                std::thread([&] { c.call(engine); }).join();
            },
            std::string(c.name) + " called off the UI thread");
    }
    // The same calls on the thread that made the engine pass.
    AudioEngine engine(std::make_unique<ManualDevice>(44100, 256), 1);
    for (const OffThreadCall& c : calls)
        c.call(engine);
#endif
}

}  // namespace
}  // namespace pad::test
