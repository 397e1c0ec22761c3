// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders a voice sample by sample from a function of the frame index, and closes it with a short fade so that a
// voice cut at its end never clicks, wherever it is placed.

#include <cmath>
#include <cstddef>

#include "tools/kit/envelope.h"
#include "tools/kit/music.h"
#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

template <typename Sample>
Mono renderVoice(double lengthSeconds, Sample sample)
{
    const auto n = static_cast<std::size_t>(std::lround(seconds(lengthSeconds)));
    Mono out(n);
    const double fade = seconds(0.004);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<float>(sample(i) * smoothRamp(static_cast<double>(n - 1 - i), fade));
    return out;
}

inline double frameTime(std::size_t i)
{
    return static_cast<double>(i) / kSampleRate;
}

}  // namespace pad::kit
