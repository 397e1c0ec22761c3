// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A state-variable filter in trapezoidal form: stable while its cutoff sweeps from sample to sample, which the
// filter envelopes of the bass, the plucks and the riser rely on.

namespace pad::kit {

enum class FilterMode { LowPass, BandPass, HighPass };

class SvfFilter {
public:
    explicit SvfFilter(FilterMode mode) : m_mode(mode) {}

    // Filters one sample; `hz` is clamped below Nyquist, `q` is the resonance (0.707 is flat).
    double process(double x, double hz, double q = 0.707);

private:
    FilterMode m_mode;
    double m_ic1 = 0.0;
    double m_ic2 = 0.0;
};

// A first-order high-pass near 20 Hz: takes the DC and the subsonic drift out of a finished sound.
class DcBlocker {
public:
    double process(double x);

private:
    double m_x1 = 0.0;
    double m_y1 = 0.0;
};

}  // namespace pad::kit
