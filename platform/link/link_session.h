// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel in an Ableton Link session: the beat clock follows the session's tempo and the phase of its bar (a
// quantum of four beats). The audio thread reads the session only through Link's real-time calls; the UI thread
// through the application ones.

#include <memory>

#include "platform/audio/beat_clock.h"

namespace pad {

class LinkSession : public SharedTimeline {
public:
    // [UI] Joins at once; alone, the session starts at `tempo`. When no network interface can carry Link's
    // discovery, the session is one of a single peer, and one line on standard error says so.
    explicit LinkSession(double tempo);
    // [UI] Leaves the session; no place() may run (the clock has let go of it).
    ~LinkSession() override;
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // [UI] The session's tempo now, and a tempo proposed to it (the peers follow).
    double tempo() const;
    void proposeTempo(double bpm);
    // [UI] The other programs in the session.
    int peers() const;

    // [audio]
    PeriodGrid place(uint64_t frame, int frames, int rate, uint32_t latencyFrames, RenderStart startedAt) override;

    // [any] True where an interface that is up carries multicast other than loopback.
    static bool discoveryCanReachOthers();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace pad
