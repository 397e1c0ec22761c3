// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/play_timing.h"

#include "platform/audio/audio_engine.h"

namespace pad {

class LinkSession {};

PlayTiming::PlayTiming(AudioEngine& engine) : m_engine(engine) {}

PlayTiming::~PlayTiming() = default;

double PlayTiming::tempo() const
{
    return m_engine.tempo();
}

void PlayTiming::setTempo(double bpm)
{
    m_engine.setTempo(bpm);
}

void PlayTiming::setLinkJoined(bool) {}

int PlayTiming::linkPeers() const
{
    return 0;
}

double PlayTiming::nextBoundary() const
{
    const double q = quantum();
    return q > 0.0 ? pad::nextBoundary(m_engine.beatNow(), q) : -1.0;
}

}  // namespace pad
