// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/oscillator.h"

#include <cmath>

#include "tools/kit/music.h"

namespace pad::kit {
namespace {

// The residual that turns a naive unit jump at phase 0 into a band-limited one; dt is the phase step.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::next(double hz)
{
    const double dt = hz / kSampleRate;
    const double t = m_phase;
    double out = 0.0;
    switch (m_wave) {
    case Wave::Sine: out = std::sin(2.0 * 3.14159265358979 * t); break;
    case Wave::Triangle: out = 1.0 - 4.0 * std::fabs(t - 0.5); break;
    case Wave::Saw: out = 2.0 * t - 1.0 - polyBlep(t, dt); break;
    case Wave::Square: {
        out = t < 0.5 ? 1.0 : -1.0;
        out += polyBlep(t, dt);
        double shifted = t + 0.5;
        shifted -= std::floor(shifted);
        out -= polyBlep(shifted, dt);
        break;
    }
    }
    m_phase += dt;
    m_phase -= std::floor(m_phase);
    return out;
}

}  // namespace pad::kit
