// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eighteen sounds of the default kit, each rendered whole and finished (level, edges) from its table entry,
// and the shared steps that finish them.

#include "tools/kit/kit_table.h"
#include "tools/kit/mastering.h"

namespace pad::kit {

StereoBuffer renderKick(const KitSound& sound);
StereoBuffer renderSnare(const KitSound& sound);
StereoBuffer renderClap(const KitSound& sound);
StereoBuffer renderOpenHat(const KitSound& sound);
StereoBuffer renderTom(const KitSound& sound);
StereoBuffer renderBreakBeat(const KitSound& sound);
StereoBuffer renderPercussion(const KitSound& sound);
StereoBuffer renderBeat(const KitSound& sound);

StereoBuffer renderSubHit(const KitSound& sound);
StereoBuffer renderChordStab(const KitSound& sound);
StereoBuffer renderBassLine(const KitSound& sound);
StereoBuffer renderArpeggio(const KitSound& sound);
StereoBuffer renderOrganStabs(const KitSound& sound);
StereoBuffer renderLead(const KitSound& sound);
StereoBuffer renderChordBed(const KitSound& sound);

StereoBuffer renderImpact(const KitSound& sound);
StereoBuffer renderZap(const KitSound& sound);
StereoBuffer renderRiser(const KitSound& sound);

// Puts `dry` into a buffer of the sound's length, runs `effects` over it and finishes it with a fade-out of
// `fadeSeconds` to exact zero.
StereoBuffer finishedOneShot(const KitSound& sound, const StereoBuffer& dry, const Effects& effects,
                             double fadeSeconds);
// Settles the periodic `dry` (the sound's length) through `effects`, ducks it on the beat by `pumpDepth` (0 for
// none) and sets its level.
StereoBuffer finishedLoop(const KitSound& sound, const StereoBuffer& dry, const Effects& effects, double pumpDepth);

}  // namespace pad::kit
