// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/noise.h"

namespace pad::kit {

// Advances the nonzero 32-bit state by xorshift, then maps it linearly, 2147483648 becoming 0.
double Noise::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state) / 2147483648.0 - 1.0;
}

}  // namespace pad::kit
