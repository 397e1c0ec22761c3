// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/tempo_fit.h"

#include <algorithm>
#include <cmath>

namespace pad {

int TempoFit::beats(int64_t frames, int rate, double bpm)
{
    if (frames <= 0 || rate <= 0 || !(bpm > 0.0))
        return 1;
    // 90000 frames at 48000 Hz and 120 bpm count 3.75 beats, taken as 4.
    const double counted = static_cast<double>(frames) * bpm / (60.0 * rate);
    return static_cast<int>(std::max(1.0, std::floor(counted + 0.5)));
}

int64_t TempoFit::frames(int beats, double bpm, int rate)
{
    // Needs bpm above zero. 4 beats at 100 bpm and 48000 Hz last 115200 frames.
    return std::llround(static_cast<double>(beats) * 60.0 * rate / bpm);
}

}  // namespace pad
