// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/envelope.h"

#include <cmath>

namespace pad::kit {

double smoothRamp(double t, double length)
{
    if (t <= 0.0)
        return 0.0;
    // Tested before the division, so a length of 0 gives a plain step.
    if (t >= length)
        return 1.0;
    return 0.5 - 0.5 * std::cos(3.14159265358979 * t / length);
}

double hitEnvelope(double t, double attack, double tau)
{
    // Without this, exp could overflow far before the hit and turn 0 times infinity into NaN.
    if (t < 0.0)
        return 0.0;
    return smoothRamp(t, attack) * std::exp(-t / tau);
}

double Adsr::at(double t, double gate) const
{
    if (t < 0.0)
        return 0.0;
    auto held = [this](double u) {
        const double rise = smoothRamp(u, attack);
        const double fall = u <= attack ? 1.0 : sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
        return rise * fall;
    };
    if (t < gate)
        return held(t);
    // Release starts from the level reached at the gate's end, so a note shorter than its attack
    // does not jump.
    return held(gate) * (1.0 - smoothRamp(t - gate, release));
}

}  // namespace pad::kit
