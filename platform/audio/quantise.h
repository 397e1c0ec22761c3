// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic of starting on the beat or the bar: where the next boundary lies and which frame of a period
// falls on it. Pure functions, so that the grid can be checked offline to the frame.

#include <cmath>
#include <cstdint>

namespace pad {

enum class Quantise { Now, Beat, Bar };

inline constexpr int BeatsPerBar = 4;

// The beats between two boundaries; 0: no grid, at once.
constexpr double quantumOf(Quantise mode)
{
    return mode == Quantise::Beat ? 1.0 : mode == Quantise::Bar ? double{BeatsPerBar} : 0.0;
}

// The first boundary strictly after `beat`.
inline double nextBoundary(double beat, double quantum)
{
    return (std::floor(beat / quantum) + 1.0) * quantum;
}

// Where a period stands on the clock: the beat at its first frame and the frames a beat lasts.
struct PeriodGrid {
    double beatAtStart = 0.0;
    double framesPerBeat = 0.0;
};

// Rounding of the beat arithmetic is far below a frame; this keeps a boundary that falls on a frame on it.
inline constexpr double FrameSlack = 1e-6;

// The offset of the first frame at or after `target` within a period of `frames`; -1 when it lies after the period.
// A target already behind the period (a late start) gives 0.
inline int frameOfBeat(const PeriodGrid& grid, double target, int frames)
{
    const double offset = std::ceil((target - grid.beatAtStart) * grid.framesPerBeat - FrameSlack);
    if (offset <= 0.0)
        return 0;
    if (offset >= static_cast<double>(frames))
        return -1;
    return static_cast<int>(offset);
}

// A waiting start or stop whose boundary passed more than a period ago (its sample came late) keeps to the grid:
// it moves to the next boundary rather than sounding off the beat.
inline double keepOnGrid(const PeriodGrid& grid, double target, double quantum, int frames)
{
    const double late = (grid.beatAtStart - target) * grid.framesPerBeat;
    if (quantum <= 0.0 || late < static_cast<double>(frames))
        return target;
    return nextBoundary(grid.beatAtStart, quantum);
}

}  // namespace pad
