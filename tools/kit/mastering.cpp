// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/mastering.h"

#include <algorithm>
#include <cmath>

#include "tools/kit/envelope.h"
#include "tools/kit/music.h"
#include "tools/kit/svf_filter.h"

namespace pad::kit {

// Takes a raw mix to its finished level and edges by one of two routes. A one-shot is filtered,
// levelled and faded in place; a loop is repeated through its effects and filters, and just the
// final repeat is kept. The filters start afresh in each call, so a loop has to be filtered before
// that last period is cut out, or its seam would expose their start-up.
void normalisePeak(StereoBuffer& buffer, double peakDb)
{
    const float peak = buffer.peak();
    // A silent buffer stays as it is, since it has no peak to divide by. A peak of 0.25 aimed at
    // -6 dB gets a gain of 0.501 / 0.25, about 2.
    if (peak > 0.0f)
        buffer.scale(static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak));
}

void removeDc(StereoBuffer& buffer)
{
    DcBlocker left;
    DcBlocker right;
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        buffer.left()[i] = static_cast<float>(left.process(buffer.left()[i]));
        buffer.right()[i] = static_cast<float>(right.process(buffer.right()[i]));
    }
}

void bandLimit(StereoBuffer& buffer)
{
    // Two second-order sections with the Butterworth Qs of a fourth-order filter.
    for (float* channel : {buffer.left(), buffer.right()}) {
        SvfFilter first(FilterMode::LowPass);
        SvfFilter second(FilterMode::LowPass);
        for (std::size_t i = 0; i < buffer.frames(); ++i) {
            const double once = first.process(channel[i], 15000.0, 0.5412);
            channel[i] = static_cast<float>(second.process(once, 15000.0, 1.3066));
        }
    }
}

void finishOneShot(StereoBuffer& buffer, double peakDb, double fadeSeconds)
{
    const std::size_t n = buffer.frames();
    if (n == 0)
        return;
    // Filtering changes the peak, so the level is set after it; the fades come last, because a
    // filter run after them could disturb the final zero.
    removeDc(buffer);
    bandLimit(buffer);
    normalisePeak(buffer, peakDb);
    const double fadeIn = seconds(0.0005);
    const double fadeOut = seconds(fadeSeconds);
    for (std::size_t i = 0; i < n; ++i) {
        const double fromEnd = static_cast<double>(n - 1 - i);
        const double g = smoothRamp(static_cast<double>(i), fadeIn) * smoothRamp(fromEnd, fadeOut);
        buffer.left()[i] = static_cast<float>(buffer.left()[i] * g);
        buffer.right()[i] = static_cast<float>(buffer.right()[i] * g);
    }
}

StereoBuffer settleLoop(const StereoBuffer& dry, const Effects& effects, double settleSeconds)
{
    const std::size_t period = dry.frames();
    const std::size_t settle = static_cast<std::size_t>(seconds(settleSeconds));
    // Rounds the settling time up to whole periods and adds the one to keep: 110250 frames over a
    // period of 88200 give 1 + 2 = 3 rounds, and zero gives 1.
    const std::size_t rounds = 1 + (settle + period - 1) / period;
    StereoBuffer played(period * rounds);
    for (std::size_t r = 0; r < rounds; ++r)
        played.addStereo(dry, r * period, 1.0f, false);
    if (effects)
        effects(played);
    removeDc(played);
    bandLimit(played);
    StereoBuffer last(period);
    const std::size_t from = (rounds - 1) * period;
    for (std::size_t i = 0; i < period; ++i) {
        last.left()[i] = played.left()[from + i];
        last.right()[i] = played.right()[from + i];
    }
    return last;
}

void applyPump(StereoBuffer& buffer, double depth, double recoverSeconds)
{
    const double beat = static_cast<double>(kFramesPerBeat);
    const double recover = seconds(recoverSeconds);
    const double lead = seconds(0.008);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        // The phase restarts every 22050 frames, so the gain meets itself at a loop's seam only
        // when the buffer holds whole beats.
        const double inBeat = std::fmod(static_cast<double>(i), beat);
        // 1 on the beat, falling back to 0 as the sound recovers; rising over the last few ms before the next beat.
        const double duck = std::max(std::exp(-inBeat / recover), smoothRamp(inBeat - (beat - lead), lead));
        const double g = 1.0 - depth * duck;
        buffer.left()[i] = static_cast<float>(buffer.left()[i] * g);
        buffer.right()[i] = static_cast<float>(buffer.right()[i] * g);
    }
}

double softClip(double x)
{
    return std::tanh(x);
}

}  // namespace pad::kit
