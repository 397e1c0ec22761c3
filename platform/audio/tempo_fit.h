// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long a loop is in beats, and how many frames those beats last at another tempo. Pure arithmetic, any thread.

#include <cstdint>

namespace pad {

struct TempoFit {
    static constexpr double DefaultBpm = 120.0;  // the default kit's tempo, and the stretch tempo at start-up

    // The loop's length in whole beats at the tempo it was given at: rounded to the nearest beat (halves up), at
    // least one, so that a loop a little short or long of its bar still counts as that bar.
    static int beats(int64_t frames, int rate, double bpm);
    // The frames `beats` beats last at `bpm`: beats * 60 / bpm * rate, rounded to the nearest frame. Every turn of a
    // loop is exactly this long, so the loop cannot drift from the tempo, whatever the tempo.
    static int64_t frames(int beats, double bpm, int rate);
};

}  // namespace pad
