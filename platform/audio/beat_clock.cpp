// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/beat_clock.h"

#include <algorithm>
#include <thread>

namespace pad {

static_assert(std::atomic<double>::is_always_lock_free);

void BeatClock::setTempo(double bpm)
{
    m_tempo.store(std::clamp(bpm, MinTempo, MaxTempo), std::memory_order_release);
}

void BeatClock::attach(SharedTimeline* timeline)
{
    m_timeline.store(timeline, std::memory_order_seq_cst);
    // A render that saw the old timeline before the store has set the flag already; one that begins after it
    // sees the new one. The wait lasts one place() call at most.
    while (m_inTimeline.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

PeriodGrid BeatClock::beginPeriod(uint64_t frame, int frames, int rate, uint32_t latencyFrames,
                                  RenderStart startedAt) noexcept
{
    PeriodGrid grid;
    m_inTimeline.store(true, std::memory_order_seq_cst);
    SharedTimeline* timeline = m_timeline.load(std::memory_order_seq_cst);
    if (timeline)
        grid = timeline->place(frame, frames, rate, latencyFrames, startedAt);
    m_inTimeline.store(false, std::memory_order_release);
    if (timeline) {
        // Left again, the clock carries on from where the session stood.
        m_anchorFrame = frame + static_cast<uint64_t>(frames);
        m_anchorBeat = grid.beatAtStart + frames / grid.framesPerBeat;
        m_anchorTempo = 0.0;
    } else {
        const double tempo = m_tempo.load(std::memory_order_acquire);
        // Anchored afresh only when the tempo or rate changes, so that the beats of frames are computed from one
        // anchor and a bar stays an exact number of frames.
        if (tempo != m_anchorTempo || rate != m_anchorRate) {
            if (m_anchorTempo > 0.0 && m_anchorRate > 0)
                m_anchorBeat += static_cast<double>(frame - m_anchorFrame) * m_anchorTempo / (60.0 * m_anchorRate);
            m_anchorFrame = frame;
            m_anchorTempo = tempo;
            m_anchorRate = rate;
        }
        grid.framesPerBeat = 60.0 * rate / tempo;
        grid.beatAtStart = m_anchorBeat + static_cast<double>(frame - m_anchorFrame) / grid.framesPerBeat;
    }
    m_beatNow.store(grid.beatAtStart + frames / grid.framesPerBeat, std::memory_order_release);
    return grid;
}

}  // namespace pad
