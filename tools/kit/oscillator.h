// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A band-limited oscillator: the saw and square use a polynomial correction at each jump (polyBLEP), so that
// bright notes high up do not fold back into audible aliases.

namespace pad::kit {

enum class Wave { Sine, Triangle, Saw, Square };

class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0.0) : m_wave(wave), m_phase(phase) {}

    // The next sample (-1..1) at frequency `hz`; the frequency may change from one sample to the next.
    double next(double hz);

private:
    Wave m_wave;
    double m_phase;  // 0..1
};

}  // namespace pad::kit
