// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one tempo and key that every sound of the kit shares, so that pads and background loops started together
// line up as one piece: 120 BPM in 4/4, A minor, 44100 Hz.

#include <cmath>
#include <cstddef>

namespace pad::kit {

inline constexpr int kSampleRate = 44100;
inline constexpr double kTempo = 120.0;
inline constexpr std::size_t kFramesPerBeat = 22050;  // 60 / 120 * 44100
inline constexpr std::size_t kFramesPerBar = 4 * kFramesPerBeat;
// A sixteenth is 5512.5 frames: note starts are rounded to the nearest frame, never accumulated.
inline constexpr double kFramesPerStep = kFramesPerBeat / 4.0;

// Frame of sixteenth `step` counted from the start of the loop.
inline std::size_t stepFrame(double step)
{
    return static_cast<std::size_t>(std::lround(step * kFramesPerStep));
}

// Every sound's first beat sits this far (1.5 ms) after the file's first frame. A coder smears a sharp attack a
// little ahead of itself; with this room the smear stays inside the file, so a one-shot still starts on silence
// and a loop's seam falls in the quiet just before its downbeat. All sounds share it, so they stay in time.
inline constexpr std::size_t kOnsetFrames = 64;

inline double seconds(double s)
{
    return s * kSampleRate;
}

// Equal temperament, A4 = MIDI 69 = 440 Hz.
inline double noteHz(double midi)
{
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The four-bar progression of the harmonic loops, one chord a bar: Am7, Fmaj7, Cmaj7, G6 (i, VI, III, VII).
struct Chord {
    int bass;      // MIDI note of the root in the bass register
    int notes[4];  // close voicing around middle C, voice-led from bar to bar
};
inline constexpr Chord kProgression[4] = {
    {33, {57, 60, 64, 67}},  // Am7:   A1 | A3 C4 E4 G4
    {29, {57, 60, 64, 65}},  // Fmaj7: F1 | A3 C4 E4 F4
    {36, {55, 59, 60, 64}},  // Cmaj7: C2 | G3 B3 C4 E4
    {31, {55, 59, 62, 64}},  // G6:    G1 | G3 B3 D4 E4
};

}  // namespace pad::kit
