// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample player that each pad plays through: one instance per pad, all mixed on the default output.
// Every member is called from the UI thread only; none blocks on a file.

#include <cstdint>
#include <string>
#include <string_view>

namespace pad {

class AudioEngine;
class MediaPlayer;

// The stored settings of one player. Volume and balance are heard at once, also while a sample plays, and are kept
// across later URL puts, close and setMode.
class MediaPlayerSettings {
public:
    // Only the "loop" mode is known; true repeats the sample seamlessly until close, false plays it once. The mode is
    // read when a start is made, and the first mode set after a URL put, with no close between, is that start's
    // mode too (a pad's handler puts the URL, then sets the mode); a playing sample keeps its mode otherwise.
    void setMode(std::string_view mode, bool enabled);
    bool getMode(std::string_view mode) const;

    int volume() const { return m_volume; }
    void setVolume(int volume);  // 0..100, clamped
    int balance() const { return m_balance; }
    void setBalance(int balance);  // -100..100, clamped

    bool autoStart() const { return true; }
    int playCount() const { return 1; }
    double rate() const { return 1.0; }
    bool mute() const { return false; }
    bool enableErrorDialogs() const { return false; }

private:
    friend class MediaPlayer;
    explicit MediaPlayerSettings(MediaPlayer& player) : m_player(player) {}
    MediaPlayer& m_player;
    int m_volume = 50;
    int m_balance = 0;
    bool m_loop = false;
};

class MediaPlayer {
public:
    // Play states that callers may read; only Stopped is ever tested.
    static constexpr int Undefined = 0;
    static constexpr int Stopped = 1;
    static constexpr int Playing = 3;

    MediaPlayer(AudioEngine& engine, int slot);
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    MediaPlayerSettings settings{*this};

    // Starts the file from its beginning at once, also when it is the file already held, replacing what was held.
    // The file is decoded elsewhere; a file that cannot be played sounds silent and soon reads Stopped.
    void setURL(const std::string& path);
    const std::string& URL() const { return m_url; }

    // Stops the sound at once (after a click-free fade of a few milliseconds).
    void close();

    // Starts the file on the engine clock's `beat` (exact to the frame) rather than at once; the mode set before
    // the call is the start's mode. It reads Playing while it waits. `quantum`: the grid the beat is on, in beats.
    void setURLAt(const std::string& path, double beat, double quantum);
    // Ends the sound on the clock's `beat`, then fades; reads Stopped from then on.
    void closeAt(double beat, double quantum);
    // A start of setURLAt that has not sounded yet; a stop of closeAt that has not come yet.
    bool startWaiting() const;
    bool stopWaiting() const;

    // How hard the next starts are struck, as a MIDI velocity 1..127 (clamped): they play at (velocity / 127)^2 of
    // the volume and balance. 127, the pad as set, until changed; a playing sample keeps the velocity it began with.
    void setStartVelocity(int velocity);
    int startVelocity() const { return m_startVelocity; }

    // Makes a start of `path` with the loop flag ready for MIDI `note` to fire before the UI hears of it (see
    // AudioEngine::arm); the URL put that the note's click then makes takes that start over. Kept until any other
    // start or stop, or disarm; an arm already made the same is kept.
    void arm(int note, const std::string& path, bool loop);
    void disarm();
    // After `note` was handled: a start it fired that no URL put took is stopped.
    void endUnclaimedStrike(int note);

    // Playing from a URL put until the sample ends (Stopped) or close (Undefined).
    int playState() const;

    // The player has no picture of its own; visibility is kept for the panel only.
    void setVisible(bool visible) { m_visible = visible; }
    bool visible() const { return m_visible; }

private:
    friend class MediaPlayerSettings;
    void applyGains();
    void settleLoop();

    AudioEngine& m_engine;
    int m_slot;
    std::string m_url;
    bool m_closed = true;
    int m_startVelocity = 127;
    // The start just made by a URL put, until a mode is set, the player is closed or the next URL is put.
    bool m_startOpen = false;
    uint32_t m_startGeneration = 0;
    bool m_visible = true;
    bool m_startAtBeat = false;
    bool m_stopAtBeat = false;
};

}  // namespace pad
