// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/svf_filter.h"

#include <algorithm>
#include <cmath>

#include "tools/kit/music.h"

namespace pad::kit {

double SvfFilter::process(double x, double hz, double q)
{
    // The upper clamp keeps the argument of tan at or below 0.45 pi, short of its pole at pi/2, so
    // g stays finite and positive.
    const double fc = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(3.14159265358979 * fc / kSampleRate);
    // The floor on q also covers zero and negative values; damping k never exceeds 20.
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - m_ic2;
    const double v1 = a1 * m_ic1 + a2 * v3;
    const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
    // Both states update only after v1 and v2 are computed, since each output needs the previous
    // values.
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    switch (m_mode) {
    case FilterMode::LowPass: return v2;
    case FilterMode::BandPass: return v1;
    case FilterMode::HighPass: return x - k * v1 - v2;
    }
    return v2;
}

double DcBlocker::process(double x)
{
    // With a constant input the difference is zero, so y shrinks by this factor each sample.
    constexpr double pole = 1.0 - 2.0 * 3.14159265358979 * 20.0 / kSampleRate;
    const double y = x - m_x1 + pole * m_y1;
    m_x1 = x;
    m_y1 = y;
    return y;
}

}  // namespace pad::kit
