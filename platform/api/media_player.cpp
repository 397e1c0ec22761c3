// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/media_player.h"

#include <algorithm>

#include "platform/audio/audio_engine.h"
#include "platform/audio/gain_laws.h"

namespace pad {

// Turns the calls made on one pad's player into commands for its slot of the audio engine. A URL
// put packs the loop mode and the struck velocity into the start's terms, and keeps the generation
// number the engine returns for that start. That number and the flags here, checked against what
// the engine reports, tell whether a start or stop is still pending. Volume and balance travel
// apart from the starts, through applyGains.
void MediaPlayerSettings::setMode(std::string_view mode, bool enabled)
{
    if (mode == "loop") {
        m_loop = enabled;
        m_player.settleLoop();
    }
}

bool MediaPlayerSettings::getMode(std::string_view mode) const
{
    return mode == "loop" && m_loop;
}

void MediaPlayerSettings::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
    m_player.applyGains();
}

void MediaPlayerSettings::setBalance(int balance)
{
    m_balance = std::clamp(balance, -100, 100);
    m_player.applyGains();
}

MediaPlayer::MediaPlayer(AudioEngine& engine, int slot) : m_engine(engine), m_slot(slot)
{
    // The slot gets the default volume of 50 and balance of 0 before any start.
    applyGains();
}

void MediaPlayer::setURL(const std::string& path)
{
    m_url = path;
    m_closed = false;
    const StartTerms terms{settings.getMode("loop"), velocityGain(m_startVelocity)};
    m_startGeneration = m_engine.start(m_slot, path, terms);
    // Lets the next setMode("loop") amend this start; a mode of another name leaves this open.
    m_startOpen = true;
    m_startAtBeat = false;
    m_stopAtBeat = false;
}

void MediaPlayer::setURLAt(const std::string& path, double beat, double quantum)
{
    m_url = path;
    m_closed = false;
    StartTerms terms{settings.getMode("loop"), velocityGain(m_startVelocity)};
    terms.atBeat = beat;
    terms.quantum = quantum;
    m_startGeneration = m_engine.start(m_slot, path, terms);
    m_startOpen = false;
    m_startAtBeat = true;
    m_stopAtBeat = false;
}

void MediaPlayer::closeAt(double beat, double quantum)
{
    if (m_closed)
        return;
    m_startOpen = false;
    m_stopAtBeat = true;
    m_engine.stopAt(m_slot, beat, quantum);
}

bool MediaPlayer::startWaiting() const
{
    // Until the timed start sounds, the engine reports another generation than the stored one:
    // with 8 stored and 7 reported this is true, with 8 reported it is false.
    return m_startAtBeat && !m_closed && m_engine.isPlaying(m_slot) &&
           m_engine.startedGeneration(m_slot) != m_startGeneration;
}

bool MediaPlayer::stopWaiting() const
{
    // m_stopAtBeat stays set when the beat comes; the wait ends because the slot no longer plays.
    return m_stopAtBeat && !m_closed && m_engine.isPlaying(m_slot);
}

void MediaPlayer::close()
{
    m_closed = true;
    m_startAtBeat = false;
    m_stopAtBeat = false;
    m_startOpen = false;
    m_engine.stop(m_slot);
}

void MediaPlayer::arm(int note, const std::string& path, bool loop)
{
    m_engine.arm(m_slot, note, path, loop);
}

void MediaPlayer::disarm()
{
    m_engine.disarm(m_slot);
}

void MediaPlayer::endUnclaimedStrike(int note)
{
    m_engine.dropUnadopted(m_slot, note);
}

void MediaPlayer::setStartVelocity(int velocity)
{
    m_startVelocity = std::clamp(velocity, 1, 127);
}

int MediaPlayer::playState() const
{
    if (m_closed)
        return Undefined;
    return m_engine.isPlaying(m_slot) ? Playing : Stopped;
}

void MediaPlayer::applyGains()
{
    const StereoGain gain = playerGain(settings.volume(), settings.balance());
    m_engine.setGains(m_slot, gain.left, gain.right);
}

void MediaPlayer::settleLoop()
{
    // The start command has left with the mode of the URL put; the mode that follows it at once is its own.
    if (!m_startOpen)
        return;
    // Cleared first, so only one mode change reaches this start.
    m_startOpen = false;
    m_engine.settleLoop(m_slot, m_startGeneration, settings.getMode("loop"));
}

}  // namespace pad
