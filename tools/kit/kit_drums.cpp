// SPDX-License-Identifier: GPL-3.0-or-later
// The drum hits and drum loops of the kit.

#include <array>

#include "tools/kit/drum_voices.h"
#include "tools/kit/kit_sounds.h"
#include "tools/kit/music.h"
#include "tools/kit/reverb.h"

namespace pad::kit {
namespace {

StereoBuffer centred(const Mono& voice)
{
    StereoBuffer out(voice.size());
    out.addMono(voice, 0, 1.0f, 0.0f, false);
    return out;
}

// The settings are captured by value because the returned function outlives this call. Each run
// builds a new Reverb, so no tail carries over from one sound to the next.
Effects room(double size, double wet)
{
    return [size, wet](StereoBuffer& buffer) {
        Reverb reverb(size, 0.45, wet);
        reverb.process(buffer);
    };
}

// A loop-length bus of hits, settled through a room of its own, so that only the claps and snares get the tail.
StereoBuffer roomBus(const StereoBuffer& hits, double size, double wet)
{
    return settleLoop(hits, room(size, wet), 6.0);
}

}  // namespace

StereoBuffer renderKick(const KitSound& sound)
{
    // The voice lasts 0.12 * 5 = 0.6 s, the length S1 has in the table; a longer decay here needs
    // a longer entry there.
    return finishedOneShot(sound, centred(kickVoice(55.0, 0.12, 0.03, 11)), nullptr, 0.06);
}

StereoBuffer renderSnare(const KitSound& sound)
{
    return finishedOneShot(sound, centred(snareVoice(12)), room(0.35, 0.25), 0.1);
}

StereoBuffer renderClap(const KitSound& sound)
{
    // The clap itself takes 0.5 s of the sound's 0.8 s; the rest is left to the room's tail.
    return finishedOneShot(sound, centred(clapVoice(13)), room(0.55, 0.45), 0.25);
}

StereoBuffer renderOpenHat(const KitSound& sound)
{
    return finishedOneShot(sound, centred(hatVoice(0.12, 14)), nullptr, 0.12);
}

StereoBuffer renderTom(const KitSound& sound)
{
    return finishedOneShot(sound, centred(tomVoice(noteHz(45), 0.16, 15)), room(0.4, 0.2), 0.2);
}

// One bar of sixteen steps. Each voice is rendered once and added wherever it plays, with only its
// level changing. Kick and hats go straight to `dry`, while the snares collect on a bus that
// passes through the room before it joins them.
StereoBuffer renderBreakBeat(const KitSound& sound)
{
    StereoBuffer dry(sound.frames());
    StereoBuffer snares(sound.frames());
    const Mono kick = kickVoice(55.0, 0.09, 0.018, 21);
    const Mono snare = snareVoice(22);
    const Mono hat = hatVoice(0.03, 23);
    for (double step : {0.0, 10.0})
        dry.addMono(kick, stepFrame(step), 1.0f, 0.0f, true);
    dry.addMono(kick, stepFrame(3.0), 0.45f, 0.0f, true);
    for (double step : {4.0, 12.0})
        snares.addMono(snare, stepFrame(step), 0.85f, 0.05f, true);
    // Quiet ghost notes round the middle of the bar, at about a quarter of the backbeat's level.
    for (double step : {7.0, 9.0})
        snares.addMono(snare, stepFrame(step), 0.22f, 0.05f, true);
    // Hats on the even steps, louder on the four beats 0, 4, 8 and 12.
    for (int step = 0; step < 16; step += 2)
        dry.addMono(hat, stepFrame(step), step % 4 == 0 ? 0.4f : 0.28f, 0.3f, true);
    dry.addMono(hat, stepFrame(15.0), 0.16f, 0.3f, true);
    dry.addStereo(roomBus(snares, 0.4, 0.3), 0, 1.0f, true);
    return finishedLoop(sound, dry, nullptr, 0.0);
}

StereoBuffer renderPercussion(const KitSound& sound)
{
    StereoBuffer dry(sound.frames());
    StereoBuffer hits(sound.frames());
    const Mono shaker = shakerVoice(31);
    const Mono rim = rimVoice(32);
    // Accents steps 2, 6, 10 and 14, halfway between the beats.
    for (int step = 0; step < 16; ++step)
        dry.addMono(shaker, stepFrame(step), step % 4 == 2 ? 0.7f : 0.35f, -0.35f, true);
    for (double step : {3.0, 6.0, 10.0})
        hits.addMono(rim, stepFrame(step), 0.6f, 0.4f, true);
    const std::array<std::pair<double, double>, 3> toms = {{{7.0, 57.0}, {11.0, 52.0}, {13.0, 45.0}}};
    // Each tom is rendered anew because its pitch differs. Notes 57 and 52 sit on one side and 45
    // slightly on the other.
    for (const auto& [step, midi] : toms)
        hits.addMono(tomVoice(noteHz(midi), 0.09, 33), stepFrame(step), 0.7f, midi > 50 ? 0.25f : -0.1f, true);
    dry.addStereo(roomBus(hits, 0.45, 0.25), 0, 1.0f, true);
    return finishedLoop(sound, dry, nullptr, 0.0);
}

StereoBuffer renderBeat(const KitSound& sound)
{
    StereoBuffer dry(sound.frames());
    StereoBuffer claps(sound.frames());
    const Mono kick = kickVoice(55.0, 0.11, 0.045, 41);
    const Mono clap = clapVoice(42);
    const Mono openHat = hatVoice(0.07, 43);
    const Mono closedHat = hatVoice(0.025, 44);
    // Two bars of sixteen steps: kicks on every fourth step, claps on 4, 12, 20 and 28. Exactly
    // one hat falls on each step, open on 2, 6, 10 and so on, else closed, so the two kinds never
    // sound together.
    for (int step = 0; step < 32; ++step) {
        const std::size_t at = stepFrame(step);
        if (step % 4 == 0)
            dry.addMono(kick, at, 1.0f, 0.0f, true);
        if (step % 8 == 4)
            claps.addMono(clap, at, 0.75f, 0.0f, true);
        if (step % 4 == 2)
            dry.addMono(openHat, at, 0.32f, 0.2f, true);
        else
            dry.addMono(closedHat, at, step % 2 ? 0.16f : 0.22f, -0.25f, true);
    }
    dry.addStereo(roomBus(claps, 0.5, 0.35), 0, 1.0f, true);
    // The room is already in the clap bus, so no effect is passed here; it would wash over the
    // kick and hats too.
    return finishedLoop(sound, dry, nullptr, 0.0);
}

}  // namespace pad::kit
