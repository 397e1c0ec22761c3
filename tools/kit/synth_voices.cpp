// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/synth_voices.h"

#include <array>
#include <cmath>

#include "tools/kit/envelope.h"
#include "tools/kit/mastering.h"
#include "tools/kit/music.h"
#include "tools/kit/noise.h"
#include "tools/kit/oscillator.h"
#include "tools/kit/svf_filter.h"
#include "tools/kit/voice_render.h"

namespace pad::kit {
namespace {

// Turns a pitch offset into a frequency ratio: 1200 gives 2.0, 0 gives 1.0, -1200 gives 0.5.
double cents(double c)
{
    return std::pow(2.0, c / 1200.0);
}

}  // namespace

// The oscillators and filter sit outside the lambda and are captured by reference, because their
// phase and state must carry over from frame to frame. renderVoice calls it once per frame in
// ascending order; creating them inside would restart the wave at every sample.
Mono bassNote(double midi, double gate)
{
    // Half a cycle into the saw, its fundamental is in phase with the sine: they add rather than cancel.
    Oscillator saw(Wave::Saw, 0.5);
    Oscillator sub(Wave::Sine, 0.0);
    SvfFilter filter(FilterMode::LowPass);
    const double hz = noteHz(midi);
    const Adsr env{0.003, 0.2, 0.7, 0.03};
    return renderVoice(env.length(gate), [&](std::size_t i) {
        const double t = frameTime(i);
        // Falls from 1760 Hz towards 160 Hz; after 70 ms it is near 749 Hz.
        const double cutoff = 160.0 + 1600.0 * std::exp(-t / 0.07);
        const double tone = filter.process(saw.next(hz), cutoff, 1.6) + 0.8 * sub.next(hz);
        // The envelope comes after the clipper, so the drive, and with it the tone, doesn't change
        // as the note fades.
        return softClip(1.3 * tone) * env.at(t, gate);
    });
}

Mono subHitNote(double midi, double length)
{
    Oscillator sine(Wave::Sine);
    Oscillator saw(Wave::Saw, 0.5);
    SvfFilter filter(FilterMode::LowPass);
    const double hz = noteHz(midi);
    return renderVoice(length, [&](std::size_t i) {
        const double t = frameTime(i);
        // Starts at 1.5 times the note's pitch and is about 1.18 times after 15 ms. Both
        // oscillators take the same glide, which keeps them in tune with each other.
        const double glide = hz * (1.0 + 0.5 * std::exp(-t / 0.015));
        const double growl = filter.process(saw.next(glide), 300.0 + 900.0 * std::exp(-t / 0.1), 1.0);
        return softClip(1.6 * sine.next(glide) + 0.5 * growl) * hitEnvelope(t, 0.004, 0.35);
    });
}

// The seed sets the starting phases, so notes given different seeds can be layered without their
// saws lining up.
Mono padNote(double midi, double gate, double detuneCents, std::uint32_t seed)
{
    Noise phases(seed);
    // Braced initialisers run left to right, so the draws from the seed have a fixed order.
    std::array<Oscillator, 3> saws = {Oscillator(Wave::Saw, phases.unit()), Oscillator(Wave::Saw, phases.unit()),
                                      Oscillator(Wave::Saw, phases.unit())};
    // Opposite offsets keep the chord centred on the note: 10 cents gives about 0.9942, 1 and
    // 1.0058.
    const std::array<double, 3> ratios = {cents(-detuneCents), 1.0, cents(detuneCents)};
    SvfFilter filter(FilterMode::LowPass);
    const double hz = noteHz(midi);
    const Adsr env{0.35, 0.8, 0.75, 0.7};
    return renderVoice(env.length(gate), [&](std::size_t i) {
        const double t = frameTime(i);
        double sum = 0.0;
        for (std::size_t s = 0; s < saws.size(); ++s)
            sum += saws[s].next(hz * ratios[s]);
        const double cutoff = 900.0 + 900.0 * smoothRamp(t, 0.6);
        return filter.process(sum / 3.0, cutoff, 0.8) * env.at(t, gate);
    });
}

// There is no gate: the buffer lasts 0.45 s for every pitch.
Mono pluckNote(double midi, std::uint32_t seed)
{
    Noise phases(seed);
    Oscillator saw(Wave::Saw, phases.unit());
    Oscillator square(Wave::Square, phases.unit());
    SvfFilter filter(FilterMode::LowPass);
    const double hz = noteHz(midi);
    return renderVoice(0.45, [&](std::size_t i) {
        const double t = frameTime(i);
        // Opens at 5400 Hz and is down to about 2239 Hz after 45 ms, so the attack is far brighter
        // than the tail.
        const double cutoff = 400.0 + 5000.0 * std::exp(-t / 0.045);
        const double tone = 0.6 * saw.next(hz) + 0.4 * square.next(hz * cents(6.0));
        return filter.process(tone, cutoff, 1.4) * hitEnvelope(t, 0.002, 0.11);
    });
}

Mono organNote(double midi, double gate)
{
    constexpr std::array<double, 4> levels = {1.0, 0.5, 0.3, 0.15};
    // Quarter-cycle steps between the starting phases keep the harmonics from all rising together
    // at the first frame.
    std::array<Oscillator, 4> harmonics = {Oscillator(Wave::Sine, 0.0), Oscillator(Wave::Sine, 0.25),
                                           Oscillator(Wave::Sine, 0.5), Oscillator(Wave::Sine, 0.75)};
    const double hz = noteHz(midi);
    const Adsr env{0.002, 0.06, 0.35, 0.06};
    return renderVoice(env.length(gate), [&](std::size_t i) {
        const double t = frameTime(i);
        double sum = 0.0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            sum += levels[h] * harmonics[h].next(hz * static_cast<double>(h + 1));
        // The levels add up to 1.95, so halving bounds the sum of unit sines at 0.975; raising a
        // level uses up that margin.
        return 0.5 * sum * env.at(t, gate);
    });
}

Mono superSawNote(double midi, double length, std::uint32_t seed)
{
    Noise phases(seed);
    // The two sides aren't mirrored, so the saws above and below beat against the centre one at
    // different rates.
    constexpr std::array<double, 5> spread = {-14.0, -6.0, 0.0, 7.0, 13.0};
    std::array<Oscillator, 5> saws = {Oscillator(Wave::Saw, phases.unit()), Oscillator(Wave::Saw, phases.unit()),
                                      Oscillator(Wave::Saw, phases.unit()), Oscillator(Wave::Saw, phases.unit()),
                                      Oscillator(Wave::Saw, phases.unit())};
    SvfFilter filter(FilterMode::LowPass);
    const double hz = noteHz(midi);
    return renderVoice(length, [&](std::size_t i) {
        const double t = frameTime(i);
        double sum = 0.0;
        for (std::size_t s = 0; s < saws.size(); ++s)
            sum += saws[s].next(hz * cents(spread[s]));
        const double cutoff = 600.0 + 4500.0 * std::exp(-t / 0.09);
        // The divisor is the number of saws and must change with the array.
        return filter.process(sum / 5.0, cutoff, 1.1) * hitEnvelope(t, 0.003, 0.2);
    });
}

Mono leadNote(double midi, double gate, std::uint32_t seed)
{
    Noise phases(seed);
    Oscillator saw(Wave::Saw, phases.unit());
    Oscillator square(Wave::Square, phases.unit());
    Oscillator vibrato(Wave::Sine);
    SvfFilter filter(FilterMode::LowPass);
    const double hz = noteHz(midi);
    const Adsr env{0.012, 0.25, 0.7, 0.09};
    return renderVoice(env.length(gate), [&](std::size_t i) {
        const double t = frameTime(i);
        // The vibrato fades in from 0.15 s over 0.2 s, up to 0.4 percent, or about 7 cents, either
        // way. Its oscillator advances on every frame, even before the fade starts.
        const double wobble = 1.0 + 0.004 * smoothRamp(t - 0.15, 0.2) * vibrato.next(5.5);
        const double tone = 0.55 * saw.next(hz * wobble) + 0.45 * square.next(hz * wobble * cents(-5.0));
        const double cutoff = 1800.0 + 2500.0 * std::exp(-t / 0.12);
        return filter.process(tone, cutoff, 1.0) * env.at(t, gate);
    });
}

}  // namespace pad::kit
