// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ping-pong echo: the echoes alternate between the channels and darken as they repeat.

#include <cstddef>
#include <vector>

#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

class StereoDelay {
public:
    // `frames` is the echo time; `feedback` below 1 keeps it decaying; `wet` is the level of the echoes.
    StereoDelay(std::size_t frames, double feedback, double wet);

    // Adds the echoes to `buffer` in place; the state carries on into the next call.
    void process(StereoBuffer& buffer);

private:
    std::vector<double> m_left;
    std::vector<double> m_right;
    std::size_t m_pos = 0;
    double m_feedback;
    double m_wet;
    double m_damp = 0.0;
};

}  // namespace pad::kit
