// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// White noise from a fixed seed (xorshift), so that every build writes the same kit.

#include <cstdint>

namespace pad::kit {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}

    // Uniform in -1..1.
    double next();
    // Uniform in 0..1.
    double unit() { return 0.5 * (next() + 1.0); }

private:
    std::uint32_t m_state;
};

}  // namespace pad::kit
