// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pitched voices. Each renders one note (MIDI number, gate in seconds) to a mono buffer that includes its
// release and ends on silence.

#include <cstdint>

#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

// A saw with a sine under it through a resonant low-pass that snaps shut: the bass line.
Mono bassNote(double midi, double gate);
// A deep sine hit with a little growl, for a single low note that rings out.
Mono subHitNote(double midi, double length);
// Three slightly detuned saws, slow attack, soft low-pass: one voice of the chord bed.
Mono padNote(double midi, double gate, double detuneCents, std::uint32_t seed);
// A bright plucked tone that decays fast: the arpeggio.
Mono pluckNote(double midi, std::uint32_t seed);
// A short organ-like chord tone from four sine harmonics: the off-beat stabs.
Mono organNote(double midi, double gate);
// Five detuned saws through a closing low-pass: the big chord stab.
Mono superSawNote(double midi, double length, std::uint32_t seed);
// Saw and square with a delayed vibrato: the lead hook.
Mono leadNote(double midi, double gate, std::uint32_t seed);

}  // namespace pad::kit
