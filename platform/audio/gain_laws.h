// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a player's volume and balance become the gains of its two channels.
//
// Volume law: gain = (volume / 100)^2. 100 is unity, 0 is silence, and it rises monotonically; squaring the
// amplitude follows loudness far better than a straight line (50 sounds about half as loud: -12 dB), and keeps the
// default volume of 50 with eighteen pads sounding well clear of the output's limit.
//
// Balance law: the channel opposite the balance is attenuated linearly in amplitude, the other stays at full gain:
// balance b > 0 gives left = 1 - b / 100, right = 1; b < 0 gives left = 1, right = 1 + b / 100. So at 0 both sides
// are at full gain, at -100 only the left channel sounds and at +100 only the right.
//
// Velocity law: a start at MIDI velocity v plays at (v / 127)^2 of the player's gains, the same square as the volume,
// so 127 is the pad as set, 64 is about -12 dB and 1 is about -84 dB.

namespace pad {

// [any] Every function here: pure arithmetic.
struct StereoGain {
    float left;
    float right;
};

// volume 0..100, clamped.
float volumeGain(int volume);
// balance -100..100, clamped.
StereoGain balanceGains(int balance);
// The product of both laws.
StereoGain playerGain(int volume, int balance);
// velocity 1..127, clamped.
float velocityGain(int velocity);

}  // namespace pad
