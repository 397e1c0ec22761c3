// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/stereo_delay.h"

namespace pad::kit {

StereoDelay::StereoDelay(std::size_t frames, double feedback, double wet)
    : m_left(frames ? frames : 1, 0.0),
      m_right(frames ? frames : 1, 0.0),
      m_feedback(feedback),
      m_wet(wet)
{
}

void StereoDelay::process(StereoBuffer& buffer)
{
    float* l = buffer.left();
    float* r = buffer.right();
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const double outL = m_left[m_pos];
        const double outR = m_right[m_pos];
        // The mono input enters the left line only; each line feeds the other, so echoes bounce left, right, left.
        m_damp += 0.35 * (outR - m_damp);
        m_left[m_pos] = 0.5 * (l[i] + r[i]) + m_feedback * m_damp;
        m_right[m_pos] = m_feedback * outL;
        l[i] += static_cast<float>(m_wet * outL);
        r[i] += static_cast<float>(m_wet * outR);
        if (++m_pos == m_left.size())
            m_pos = 0;
    }
}

}  // namespace pad::kit
