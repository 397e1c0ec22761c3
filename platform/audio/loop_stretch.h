// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loop stretched in time with its pitch kept (Rubber Band), to an exact number of frames. Loader thread only: a
// stretch of a few seconds of sound takes tens of milliseconds or more, far beyond an audio period.

#include <cstdint>
#include <memory>

namespace pad {

class Sample;

class LoopStretch {
public:
    // [loader] A new complete sample of exactly `frames` frames holding the whole of `source` (complete, at `rate`)
    // played faster or slower, at the same pitch. The stretcher's own output is trimmed or padded with silence by
    // the few frames it misses, so every turn of the loop lasts exactly `frames`.
    static std::shared_ptr<Sample> toFrames(const Sample& source, int64_t frames, int rate);
};

}  // namespace pad
