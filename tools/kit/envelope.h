// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Amplitude shapes as functions of time (seconds since the note began), so that a note can be rendered at any
// offset, also wrapped round a loop, without carrying state.

namespace pad::kit {

// Attack, decay to the sustain level, hold while the gate is open, release after it. Every segment is continuous,
// so nothing clicks; the attack and release are raised-cosine, the decay exponential.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;  // time constant
    double sustain = 1.0;
    double release = 0.05;

    double at(double t, double gate) const;
    // The last moment with sound: the gate plus the release.
    double length(double gate) const { return gate + release; }
};

// A hit: a short raised-cosine attack, then an exponential decay with time constant `tau`.
double hitEnvelope(double t, double attack, double tau);

// A raised-cosine ramp from 0 (at t <= 0) to 1 (at t >= length).
double smoothRamp(double t, double length);

}  // namespace pad::kit
