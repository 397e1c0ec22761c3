/*
 * Maps one player's settings and transport calls onto a single slot of the audio engine. A changed
 * setting is stored first and then applied through the player, which reads it back to compute the
 * slot's gains or loop flag.
 */
#include "platform/media_player.h"

#include <algorithm>

#include "platform/audio/audio_engine.h"
#include "platform/audio/gain_laws.h"

namespace pad {

void MediaPlayerSettings::setMode(std::string_view mode, bool enabled)
{
    if (mode == "loop") {
        m_loop = enabled;
        m_player.applyLoop();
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
    // Out-of-range input is pinned rather than refused: -150 is stored as -100.
    m_balance = std::clamp(balance, -100, 100);
    m_player.applyGains();
}

MediaPlayer::MediaPlayer(AudioEngine& engine, int slot) : m_engine(engine), m_slot(slot)
{
    applyGains();
    applyLoop();
}

void MediaPlayer::setURL(const std::string& path)
{
    m_url = path;
    m_closed = false;
    m_engine.start(m_slot, path);
}

void MediaPlayer::close()
{
    m_closed = true;
    m_engine.stop(m_slot);
}

int MediaPlayer::playState() const
{
    // The flag outranks the engine's answer, so a closed player reports Undefined until setURL()
    // clears it.
    if (m_closed)
        return Undefined;
    return m_engine.isPlaying(m_slot) ? Playing : Stopped;
}

void MediaPlayer::applyGains()
{
    const StereoGain gain = playerGain(settings.volume(), settings.balance());
    m_engine.setGains(m_slot, gain.left, gain.right);
}

void MediaPlayer::applyLoop()
{
    m_engine.setLoop(m_slot, settings.getMode("loop"));
}

}  // namespace pad
