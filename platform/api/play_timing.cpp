// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/play_timing.h"

#include "platform/audio/audio_engine.h"
#include "platform/audio/voice_mixer.h"
#include "platform/link/link_session.h"

namespace pad {

PlayTiming::PlayTiming(AudioEngine& engine) : m_engine(engine) {}

PlayTiming::~PlayTiming()
{
    setLinkJoined(false);
}

double PlayTiming::tempo() const
{
    return m_link ? m_link->tempo() : m_engine.tempo();
}

void PlayTiming::setTempo(double bpm)
{
    m_engine.setTempo(bpm);
    if (m_link)
        m_link->proposeTempo(m_engine.tempo());
}

void PlayTiming::setLinkJoined(bool joined)
{
    if (joined == linkJoined())
        return;
    BeatClock& clock = m_engine.voiceMixer().clock();
    if (joined) {
        m_link = std::make_unique<LinkSession>(m_engine.tempo());
        clock.attach(m_link.get());
        return;
    }
    // The session's last tempo stays the panel's.
    m_engine.setTempo(m_link->tempo());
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
    return q > 0.0 ? pad::nextBoundary(m_engine.beatNow(), q) : -1.0;
}

}  // namespace pad
