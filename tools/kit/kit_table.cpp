// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/kit_table.h"

#include <cmath>

#include "tools/kit/kit_sounds.h"
#include "tools/kit/music.h"

namespace pad::kit {

// `length` has two units: bars for a loop, seconds for a one-shot. Rounding to the nearest frame
// keeps a loop's period as close to its bars as whole frames allow.
std::size_t KitSound::frames() const
{
    if (loop)
        return static_cast<std::size_t>(std::lround(length * kFramesPerBar));
    return static_cast<std::size_t>(std::lround(seconds(length)));
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The names tie each row to its place: S1 to S16, then B1 and B2.
const std::array<KitSound, 18>& kitSounds()
{
    static const std::array<KitSound, 18> sounds = {{
        {"S1", "kick, tuned to A", false, 0.6, -3.0, renderKick},
        {"S2", "snare", false, 0.45, -3.0, renderSnare},
        {"S3", "hand clap in a small room", false, 0.8, -3.5, renderClap},
        {"S4", "open hi-hat", false, 0.6, -6.0, renderOpenHat},
        {"S5", "low tom (A2)", false, 0.8, -4.5, renderTom},
        {"S6", "sub-bass hit (A1)", false, 1.2, -5.0, renderSubHit},
        {"S7", "Am9 chord stab with ping-pong echo", false, 1.9, -4.0, renderChordStab},
        {"S8", "impact: sub drop, noise burst, hall", false, 2.0, -4.0, renderImpact},
        {"S9", "laser zap", false, 0.5, -6.0, renderZap},
        {"S10", "noise riser over a rising A", false, 1.5, -6.0, renderRiser},
        {"S11", "break beat", true, 1, -5.0, renderBreakBeat},
        {"S12", "bass line", true, 4, -8.0, renderBassLine},
        {"S13", "plucked arpeggio with echo", true, 4, -7.0, renderArpeggio},
        {"S14", "off-beat organ stabs", true, 4, -8.0, renderOrganStabs},
        {"S15", "percussion: shaker, rim, toms", true, 1, -8.0, renderPercussion},
        {"S16", "lead hook", true, 4, -9.0, renderLead},
        {"B1", "chord bed, pumping on the beat", true, 4, -8.0, renderChordBed},
        {"B2", "four-on-the-floor beat", true, 2, -5.0, renderBeat},
    }};
    return sounds;
}

StereoBuffer finishedOneShot(const KitSound& sound, const StereoBuffer& dry, const Effects& effects, double fadeSeconds)
{
    StereoBuffer out(sound.frames());
    out.addStereo(dry, kOnsetFrames, 1.0f, false);
    // Effects run after the sound is in its full-length buffer, so their tails can fill the time
    // left after the dry sound. Level and fade come last because the effects change both.
    if (effects)
        effects(out);
    finishOneShot(out, sound.peakDb, fadeSeconds);
    return out;
}

StereoBuffer finishedLoop(const KitSound& sound, const StereoBuffer& dry, const Effects& effects, double pumpDepth)
{
    // Long enough for the longest hall and echo used here to fall below -90 dB before the kept period.
    constexpr double settleSeconds = 12.0;
    StereoBuffer settled = settleLoop(dry, effects, settleSeconds);
    // The pump goes before the shift below, while the first beat is still at frame 0.
    if (pumpDepth > 0.0)
        applyPump(settled, pumpDepth, 0.14);
    StereoBuffer out(settled.frames());
    // Moves the loop by the same onset as the one-shots, so both start alike. The frames pushed
    // past the end wrap to the start, which loses nothing because the loop is periodic.
    out.addStereo(settled, kOnsetFrames, 1.0f, true);
    // No fade here: it would leave a gap each time the loop comes round.
    normalisePeak(out, sound.peakDb);
    return out;
}

}  // namespace pad::kit
