// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/play_timing.h"

#include "platform/audio/audio_engine.h"
#include "platform/audio/voice_mixer.h"
#include "platform/link/link_session.h"

namespace pad {

// Keeps one tempo across the audio engine and an optional Link session. While joined, the session
// answers tempo queries and the engine's beat clock is attached to it; otherwise the engine
// answers alone. Joining and leaving carry the tempo across.
PlayTiming::PlayTiming(AudioEngine& engine) : m_engine(engine) {}

PlayTiming::~PlayTiming()
{
    // Detaches the clock before the session is destroyed, so the engine must outlive this object.
    setLinkJoined(false);
}

double PlayTiming::tempo() const
{
    return m_link ? m_link->tempo() : m_engine.tempo();
}

void PlayTiming::setTempo(double bpm)
{
    m_engine.setTempo(bpm);
    // The tempo is read back, so the stretch and the session get the value the engine holds.
    m_engine.setStretchTempo(m_engine.tempo());
    if (m_link)
        m_link->proposeTempo(m_engine.tempo());
}

void PlayTiming::setStartTempo(double bpm)
{
    setTempo(bpm);
    m_engine.setStartTempo(m_engine.tempo());
}

bool PlayTiming::loopsFollowTempo() const
{
    return m_engine.loopsFollowTempo();
}

void PlayTiming::setLoopsFollowTempo(bool on)
{
    m_engine.setLoopsFollowTempo(on);
}

void PlayTiming::followSession()
{
    if (m_link)
        m_engine.setStretchTempo(m_link->tempo());
}

void PlayTiming::setLinkJoined(bool joined)
{
    if (joined == linkJoined())
        return;
    BeatClock& clock = m_engine.voiceMixer().clock();
    if (joined) {
        // The session must exist before the clock is given its plain pointer.
        m_link = std::make_unique<LinkSession>(m_engine.tempo());
        clock.attach(m_link.get());
        return;
    }
    // The session's last tempo stays the panel's.
    const double last = m_link->tempo();
    m_engine.setTempo(last);
    m_engine.setStretchTempo(m_engine.tempo());
    // Detached before the reset, or the clock would keep a dangling pointer.
    clock.attach(nullptr);
    m_link.reset();
}

int PlayTiming::linkPeers() const
{
    return m_link ? m_link->peers() : 0;
}

double PlayTiming::nextBoundary() const
{
    const double q = quantum();
    // Without a grid the answer is -1.
    return q > 0.0 ? pad::nextBoundary(m_engine.beatNow(), q) : -1.0;
}

}  // namespace pad
