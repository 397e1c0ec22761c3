// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The threads of the engine and the capture path, and the words their headers use for them. Each public member's
// comment begins with the threads that may call it:
//   [UI]         the Qt event loop's thread, which made the engine; every handler of the panel runs on it.
//   [audio]      whichever thread renders: an output's callback (PipeWire's data thread, libpulse's, SDL's, the
//                silent clock's, JACK's process thread) or a test rendering by hand. Never locks, allocates, frees,
//                logs or waits.
//   [loader]     the sample loader's thread: decodes, resamples, frees what the audio thread gave back.
//   [capture]    a take's capture thread: reads the sound server's input into the ring, never waits for the disk.
//   [writer]     a take's writer thread: drains the ring into the WAV file.
//   [supervisor] the reconnecting output's thread: opens, swaps and rests the real output.
//   [any]        any of them; the member is safe however the threads interleave (atomics, or fixed values).
// Several words mean any one of those threads, one at a time. See docs/architecture.md for the whole thread map.

#include <thread>

#if !defined(NDEBUG)
#include <cstdio>
#include <cstdlib>
#endif

namespace pad {

// Remembers the thread that made it; in debug and sanitizer builds, check() ends the program with a message when
// called on another. A call off the UI thread races with the UI's own unlocked state, so it is a fault however
// rarely it shows. Costs nothing in release builds.
class UiThreadCheck {
public:
#if !defined(NDEBUG)
    UiThreadCheck() noexcept : m_owner(std::this_thread::get_id()) {}
    void check(const char* call) const noexcept
    {
        if (std::this_thread::get_id() == m_owner)
            return;
        std::fprintf(stderr, "padsampler: %s called off the UI thread\n", call);
        std::abort();
    }

private:
    std::thread::id m_owner;
#else
    void check(const char*) const noexcept {}
#endif
};

}  // namespace pad
