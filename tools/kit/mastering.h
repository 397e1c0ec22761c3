// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last steps every sound goes through: DC removal, level, and the edges (a one-shot fades to exact zero; a
// loop is rendered in its steady state, so that its end flows into its start).

#include <cstddef>
#include <functional>

#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

using Effects = std::function<void(StereoBuffer&)>;

// Scales the buffer so that its highest sample sits at `peakDb` dBFS.
void normalisePeak(StereoBuffer& buffer, double peakDb);

// High-passes both channels near 20 Hz.
void removeDc(StereoBuffer& buffer);

// A fourth-order low-pass at 15 kHz on both channels. The MP3 coder cuts a little higher with a filter that rings
// ahead of a sharp attack; with nothing left up there to cut, a hit keeps its silent lead-in and a loop its seam.
void bandLimit(StereoBuffer& buffer);

// DC removal, band limit, level, a fade-in of a fraction of a millisecond and a raised-cosine fade-out of
// `fadeSeconds` that ends on exact zero in the last frame.
void finishOneShot(StereoBuffer& buffer, double peakDb, double fadeSeconds);

// Plays the periodic `dry` loop through `effects` (which keep their state between calls) until every echo and
// filter has settled, and returns the last period: its tails are those that the previous period left, so the
// last frame leads into the first as it does inside the loop. DC removal and the band limit are part of it.
StereoBuffer settleLoop(const StereoBuffer& dry, const Effects& effects, double settleSeconds);

// Ducks the sound on every beat and lets it swell back, as a side-chained pad does under a kick. The dip is
// reached smoothly a few milliseconds before the beat, so the gain has no jump, also at the loop's seam.
void applyPump(StereoBuffer& buffer, double depth, double recoverSeconds);

// A gentle saturation that is linear near zero and never exceeds 1.
double softClip(double x);

}  // namespace pad::kit
