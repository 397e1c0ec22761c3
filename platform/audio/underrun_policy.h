// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of an output's underruns a player could have heard, and when those are many enough to raise the period.
// Any output's own count feeds it, one look at a time (the supervisor looks four times a second); it reads no clock
// and no device, so every case is tested offline.
// Unheard, so not counted: a stream that ran dry while nothing sounded (the kit still decoding at start, a flush as
// the stream goes to rest), the look in which the stream went to rest or woke from it, and the first look of a new
// device or a new period.

#include <chrono>
#include <cstdint>

namespace pad {

class UnderrunPolicy {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        uint64_t perStep = 3;  // heard underruns within the window that raise the period
        Clock::duration window = std::chrono::seconds(30);
        Clock::duration settle = std::chrono::milliseconds(100);  // a new stream's first periods
    };

    // What the supervisor saw since its last look.
    struct Look {
        Clock::time_point now;
        uint64_t raw = 0;          // the device's own count so far
        bool sounded = false;      // a voice played at some time since the last look
        bool restChanged = false;  // the stream went to rest or woke from it since the last look
    };

    UnderrunPolicy() = default;
    explicit UnderrunPolicy(Settings settings) : m_settings(settings) {}

    // A new device, or the same one at a new period: its count is taken from `raw` on, its first periods settle,
    // and a new window begins.
    void begin(uint64_t raw, Clock::time_point now);
    // True when the period should be raised one step now; the caller then begins again at the new period.
    bool look(const Look& look);

    uint64_t heard() const { return m_heard; }      // of every device so far
    uint64_t unheard() const { return m_unheard; }  // likewise
    uint64_t inWindow() const { return m_inWindow; }

private:
    Settings m_settings;
    uint64_t m_base = 0;
    Clock::time_point m_settledAt{};
    Clock::time_point m_lastLook{};
    Clock::time_point m_windowStart{};
    uint64_t m_inWindow = 0;
    uint64_t m_heard = 0;
    uint64_t m_unheard = 0;
};

}  // namespace pad
