// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's musical clock: the beat at every rendered frame, at a tempo the UI sets, or from a shared timeline
// (an Ableton Link session) when one is attached. The audio thread advances it once a period; the UI thread reads
// where it stands through atomics. Thread words as in platform/threads.h.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/audio/quantise.h"

namespace pad {

// When the output began to render a period, on the steady clock, as its server reckons it (a JACK cycle's start).
// The default, for an output that does not say: the timeline reads the time of the render itself.
using RenderStart = std::chrono::steady_clock::time_point;

// A timeline kept elsewhere that the clock follows while attached. [audio] for place(); it must not lock,
// allocate or log.
class SharedTimeline {
public:
    virtual ~SharedTimeline() = default;
    // The grid of the period that begins at mixer frame `frame`, rendered from `startedAt` (see RenderStart) and
    // heard `latencyFrames` after that.
    virtual PeriodGrid place(uint64_t frame, int frames, int rate, uint32_t latencyFrames, RenderStart startedAt) = 0;
};

class BeatClock {
public:
    static constexpr double DefaultTempo = 120.0;
    static constexpr double MinTempo = 20.0;
    static constexpr double MaxTempo = 300.0;

    // [UI] Clamped to MinTempo..MaxTempo; the clock keeps its phase and runs on at the new tempo from the next
    // period.
    void setTempo(double bpm);
    // [any] The tempo asked for, or the shared timeline's while one is attached.
    double tempo() const { return m_tempo.load(std::memory_order_acquire); }
    // [any] The beat at the end of the last rendered period.
    double beatNow() const { return m_beatNow.load(std::memory_order_acquire); }

    // [UI] The audio thread follows the timeline from its next period. nullptr: the clock's own tempo again, from
    // the beat it stands at; returns once no render uses the old timeline, which may then be destroyed.
    void attach(SharedTimeline* timeline);

    // [audio] The grid of the period that begins at `frame`.
    PeriodGrid beginPeriod(uint64_t frame, int frames, int rate, uint32_t latencyFrames,
                           RenderStart startedAt = {}) noexcept;

private:
    std::atomic<double> m_tempo{DefaultTempo};
    std::atomic<double> m_beatNow{0.0};
    std::atomic<SharedTimeline*> m_timeline{nullptr};
    // Set by the audio thread around its use of the timeline, so that attach() knows when it is let go.
    std::atomic<bool> m_inTimeline{false};
    // Audio thread only: the beat at m_anchorFrame and the tempo since.
    uint64_t m_anchorFrame = 0;
    double m_anchorBeat = 0.0;
    double m_anchorTempo = 0.0;
    int m_anchorRate = 0;
};

}  // namespace pad
