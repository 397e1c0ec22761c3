// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing in time: the panel's tempo, whether loops start at once, on the next beat or on the next bar, and
// whether the tempo is shared in an Ableton Link session. The choices a set file would store have a getter and a
// setter each. UI thread only.

#include <memory>

#include "platform/audio/quantise.h"

namespace pad {

class AudioEngine;
class LinkSession;

class PlayTiming {
public:
    explicit PlayTiming(AudioEngine& engine);
    ~PlayTiming();
    PlayTiming(const PlayTiming&) = delete;
    PlayTiming& operator=(const PlayTiming&) = delete;

    // Beats per minute, 20..300 (clamped); 120 at start. In a Link session: the session's tempo, and a tempo set
    // here is proposed to the session.
    // Loops that follow the tempo are stretched to this one too.
    double tempo() const;
    void setTempo(double bpm);
    // The tempo at start, which is also the one the pads' first files are counted at (--tempo).
    void setStartTempo(double bpm);

    // Looping pads stretched to the tempo, pitch kept (off at start; AudioEngine::setLoopsFollowTempo).
    bool loopsFollowTempo() const;
    void setLoopsFollowTempo(bool on);

    // When a looping start, a background pad's start, "SYN" and a looping pad's stop take effect; Now at start.
    Quantise quantise() const { return m_quantise; }
    void setQuantise(Quantise mode) { m_quantise = mode; }

    // In an Ableton Link session (off at start): the tempo and the bar's phase then come from the session. Leaving
    // keeps the session's last tempo.
    bool linkJoined() const { return m_link != nullptr; }
    void setLinkJoined(bool joined);
    // Other programs in the session; 0 when not joined.
    int linkPeers() const;
    // [UI, a few times a second] Passes a tempo the peers chose on to the loops that follow the tempo; the beat
    // clock needs no such call, it reads the session itself.
    void followSession();

    // The beat a start or stop made now waits for, under the chosen grid; below 0 under Now.
    double nextBoundary() const;
    double quantum() const { return quantumOf(m_quantise); }

private:
    AudioEngine& m_engine;
    Quantise m_quantise = Quantise::Now;
    std::unique_ptr<LinkSession> m_link;
};

}  // namespace pad
