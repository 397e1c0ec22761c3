// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/drum_voices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/kit/envelope.h"
#include "tools/kit/mastering.h"
#include "tools/kit/noise.h"
#include "tools/kit/oscillator.h"
#include "tools/kit/svf_filter.h"
#include "tools/kit/voice_render.h"

namespace pad::kit {

// The sound lasts five time constants, by which the body has decayed to under 1% (e^-5 is about
// 0.007).
Mono kickVoice(double hz, double decay, double drop, std::uint32_t seed)
{
    Oscillator body(Wave::Sine);
    Noise noise(seed);
    SvfFilter clickFilter(FilterMode::HighPass);
    return renderVoice(decay * 5.0, [&](std::size_t i) {
        const double t = frameTime(i);
        // Starts at four times `hz` and falls towards it: with 55 Hz, 220 Hz at the first frame
        // and about 63 Hz after three times `drop`.
        const double pitch = hz + 3.0 * hz * std::exp(-t / drop);
        const double thump = body.next(pitch) * hitEnvelope(t, 0.0015, decay);
        const double click = clickFilter.process(noise.next(), 3500.0) * hitEnvelope(t, 0.0005, 0.004);
        // Dividing by softClip(1.8) brings a full thump without click back to exactly 1, so the
        // drive changes the tone and not the level.
        return softClip(1.8 * thump + 0.35 * click) / softClip(1.8);
    });
}

// Two falling sines make the drum's body and two filters over one noise make the wires. The
// oscillators, noise and filters advance with each call, so the lambda depends on one call per
// frame, in order; the same holds for the voices below.
Mono snareVoice(std::uint32_t seed)
{
    Oscillator low(Wave::Sine, 0.1);
    Oscillator high(Wave::Sine, 0.6);
    Noise noise(seed);
    SvfFilter wires(FilterMode::HighPass);
    SvfFilter crack(FilterMode::BandPass);
    return renderVoice(0.45, [&](std::size_t i) {
        const double t = frameTime(i);
        // Both tones start a quarter sharp and settle together, 231 Hz to 185 Hz and 412 Hz to 330
        // Hz, so their ratio stays fixed.
        const double drop = 1.0 + 0.25 * std::exp(-t / 0.02);
        const double tone = 0.8 * low.next(185.0 * drop) * hitEnvelope(t, 0.001, 0.05) +
                            0.4 * high.next(330.0 * drop) * hitEnvelope(t, 0.001, 0.03);
        // Drawn once and given to both filters; a second draw would feed them unrelated noise and
        // advance the generator twice per frame.
        const double n = noise.next();
        const double rattle = wires.process(n, 1800.0) * hitEnvelope(t, 0.002, 0.12) +
                              0.6 * crack.process(n, 5000.0, 1.0) * hitEnvelope(t, 0.002, 0.03);
        return softClip(tone + 0.9 * rattle);
    });
}

Mono clapVoice(std::uint32_t seed)
{
    Noise noise(seed);
    SvfFilter band(FilterMode::BandPass);
    SvfFilter air(FilterMode::HighPass);
    // Start times in seconds. The gaps are uneven, 9, 10 and 11 ms, and a burst has fallen to
    // about 8% when the next begins.
    constexpr std::array<double, 4> bursts = {0.0, 0.009, 0.019, 0.03};
    return renderVoice(0.5, [&](std::size_t i) {
        const double t = frameTime(i);
        double env = 0.0;
        // Stops before the last entry, which gets the longer 0.11 s tail below. Bursts still to
        // come add nothing, as hitEnvelope is 0 for negative time.
        for (std::size_t b = 0; b + 1 < bursts.size(); ++b)
            env += hitEnvelope(t - bursts[b], 0.0008, 0.0035);
        env += hitEnvelope(t - bursts.back(), 0.001, 0.11);
        const double n = noise.next();
        return env * (band.process(n, 1150.0, 0.9) + 0.3 * air.process(n, 4000.0));
    });
}

Mono hatVoice(double decay, std::uint32_t seed)
{
    // Six square partials at inharmonic ratios give the metal; the band and high-pass keep only the sizzle.
    constexpr std::array<double, 6> partials = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::array<Oscillator, 6> squares = {Oscillator(Wave::Square, 0.0), Oscillator(Wave::Square, 0.3),
                                         Oscillator(Wave::Square, 0.7), Oscillator(Wave::Square, 0.2),
                                         Oscillator(Wave::Square, 0.9), Oscillator(Wave::Square, 0.5)};
    Noise noise(seed);
    SvfFilter band(FilterMode::BandPass);
    SvfFilter high(FilterMode::HighPass);
    SvfFilter higher(FilterMode::HighPass);
    // The lower limit matters only for a decay under 0.024 s: 0.025 gives 0.125 s, while 0.02
    // would be held at 0.12 s.
    return renderVoice(std::max(0.12, decay * 5.0), [&](std::size_t i) {
        const double t = frameTime(i);
        double metal = 0.0;
        // Shares its index with `squares`, so both arrays must keep the same length. The scaled
        // fundamentals run from 349 to 1360 Hz, far below the 7 kHz cut, so mainly their upper
        // harmonics are heard.
        for (std::size_t p = 0; p < partials.size(); ++p)
            metal += squares[p].next(partials[p] * 1.7);
        const double mix = band.process(metal / 6.0, 10000.0, 1.2) + 0.5 * noise.next();
        // Two high-passes in series cut the lows more steeply than one could.
        return higher.process(high.process(mix, 7000.0), 7000.0) * hitEnvelope(t, 0.0005, decay);
    });
}

Mono tomVoice(double hz, double decay, std::uint32_t seed)
{
    Oscillator body(Wave::Sine);
    Noise noise(seed);
    SvfFilter skin(FilterMode::BandPass);
    return renderVoice(decay * 5.0, [&](std::size_t i) {
        const double t = frameTime(i);
        // Begins 35% sharp and sinks with a 50 ms time constant: a 110 Hz tom starts at 148.5 Hz.
        const double pitch = hz * (1.0 + 0.35 * std::exp(-t / 0.05));
        const double tone = body.next(pitch) * hitEnvelope(t, 0.001, decay);
        const double stick = skin.process(noise.next(), 2500.0, 0.8) * hitEnvelope(t, 0.0005, 0.006);
        return softClip(1.2 * tone + 0.3 * stick);
    });
}

Mono shakerVoice(std::uint32_t seed)
{
    Noise noise(seed);
    SvfFilter band(FilterMode::BandPass);
    return renderVoice(0.16, [&](std::size_t i) {
        const double t = frameTime(i);
        // The attack of 8 ms is long beside the other voices' 2 ms or less, so the noise swells in
        // as a swish and not a click.
        return band.process(noise.next(), 7000.0, 1.2) * hitEnvelope(t, 0.008, 0.035);
    });
}

Mono rimVoice(std::uint32_t seed)
{
    Oscillator ping(Wave::Sine);
    Oscillator knock(Wave::Triangle);
    Noise noise(seed);
    SvfFilter band(FilterMode::BandPass);
    return renderVoice(0.08, [&](std::size_t i) {
        const double t = frameTime(i);
        // One envelope covers both tones, so they die together, within a few hundredths of a
        // second.
        const double tone = (0.7 * ping.next(1650.0) + 0.5 * knock.next(480.0)) * hitEnvelope(t, 0.0003, 0.011);
        return tone + 0.4 * band.process(noise.next(), 3000.0, 1.5) * hitEnvelope(t, 0.0003, 0.006);
    });
}

}  // namespace pad::kit
