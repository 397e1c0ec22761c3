// SPDX-License-Identifier: GPL-3.0-or-later
// The effect one-shots of the kit: an impact, a zap and a riser.

#include <cmath>

#include "tools/kit/envelope.h"
#include "tools/kit/kit_sounds.h"
#include "tools/kit/music.h"
#include "tools/kit/noise.h"
#include "tools/kit/oscillator.h"
#include "tools/kit/reverb.h"
#include "tools/kit/stereo_delay.h"
#include "tools/kit/svf_filter.h"
#include "tools/kit/voice_render.h"

namespace pad::kit {

StereoBuffer renderImpact(const KitSound& sound)
{
    Oscillator boom(Wave::Sine);
    Noise noise(51);
    SvfFilter burst(FilterMode::LowPass);
    const Mono hit = renderVoice(sound.length, [&](std::size_t i) {
        const double t = frameTime(i);
        // The boom sinks from 82 Hz to 32 Hz with a quarter-second time constant, while the
        // crash's filter closes much faster, from 9150 Hz towards 150 Hz.
        const double drop = boom.next(32.0 + 50.0 * std::exp(-t / 0.25)) * hitEnvelope(t, 0.003, 0.45);
        const double crash = burst.process(noise.next(), 150.0 + 9000.0 * std::exp(-t / 0.08)) *
                             hitEnvelope(t, 0.001, 0.18);
        // tanh keeps the sum within -1 and 1 where drop and crash peak together.
        return std::tanh(1.5 * drop + 0.8 * crash);
    });
    StereoBuffer dry(hit.size());
    dry.addMono(hit, 0, 1.0f, 0.0f, false);
    return finishedOneShot(
        sound, dry, [](StereoBuffer& b) { Reverb(0.9, 0.5, 0.55).process(b); }, 0.6);
}

StereoBuffer renderZap(const KitSound& sound)
{
    Oscillator carrier(Wave::Square);
    SvfFilter tone(FilterMode::LowPass);
    // The voice takes 0.3 s of the table's 0.5 s, which leaves time for the echoes.
    const Mono zap = renderVoice(0.3, [&](std::size_t i) {
        const double t = frameTime(i);
        const double pitch = 110.0 + 2400.0 * std::exp(-t / 0.045);
        // The cutoff follows the pitch at four times its value, from 10040 Hz down to 440 Hz,
        // between the square's third and fifth harmonics, so the colour stays alike during the
        // fall.
        return tone.process(carrier.next(pitch), 4.0 * pitch, 2.0) * hitEnvelope(t, 0.001, 0.07);
    });
    StereoBuffer dry(zap.size());
    dry.addMono(zap, 0, 1.0f, -0.2f, false);
    // The delay is one step long, so the echoes fall on the same grid as the loops.
    const Effects echo = [](StereoBuffer& b) { StereoDelay(stepFrame(1.0), 0.35, 0.45).process(b); };
    return finishedOneShot(sound, dry, echo, 0.1);
}

StereoBuffer renderRiser(const KitSound& sound)
{
    const double length = sound.length;
    StereoBuffer dry(sound.frames());
    // Each side's noise has its own seed, so the wash is wide; the tone glides from A3 to A5.
    for (int side = 0; side < 2; ++side) {
        Noise noise(61 + static_cast<std::uint32_t>(side));
        SvfFilter sweep(FilterMode::BandPass);
        Oscillator saw(Wave::Saw, 0.3 * side);
        SvfFilter soften(FilterMode::LowPass);
        const Mono wash = renderVoice(length, [&](std::size_t i) {
            // Progress from 0 to 1 over the sound, which drives swell, filter and pitch alike. At
            // the halfway point the level is a quarter, the band is at 1500 Hz and the note is 69,
            // an octave above the start.
            const double x = frameTime(i) / length;
            const double swell = x * x;
            const double band = sweep.process(noise.next(), 300.0 * std::pow(25.0, x), 2.5);
            // The second side is 0.4% sharp, so the two saws drift against each other.
            const double rise = soften.process(saw.next(noteHz(57.0 + 24.0 * x) * (1.0 + 0.004 * side)), 3000.0);
            return swell * (1.6 * band + 0.35 * rise);
        });
        dry.addMono(wash, 0, 1.0f, side ? 0.8f : -0.8f, false);
    }
    // The swell is loudest at the very end, so the short fade is what brings it down to zero.
    return finishedOneShot(
        sound, dry, [](StereoBuffer& b) { Reverb(0.6, 0.5, 0.25).process(b); }, 0.08);
}

}  // namespace pad::kit
