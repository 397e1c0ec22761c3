// SPDX-License-Identifier: GPL-3.0-or-later
// A loop's length in whole beats, and the exact frames those beats last at another tempo.

#include <gtest/gtest.h>

#include "platform/audio/tempo_fit.h"

namespace pad::test {
namespace {

// One row of the beat-counting table; what is printed when its row fails, so a failure names its
// case.
struct BeatCase {
    const char* what;
    int64_t frames;
    int rate;
    // The tempo the frames are counted at, so it decides the answer: 66150 frames are 2.25 beats
    // at 90 but 3.75 at 150, giving 2 and 4.
    double bpm;
    int beats;
};

TEST(TempoFit, CountsALoopsWholeBeatsAtTheTempoItWasGivenAt)
{
    // At 44100 and 120 a beat is 60 * 44100 / 120 = 22050 frames. The pair at 11024 and 11025 over
    // three beats pins the rounding: exactly 3.5 goes up to 4. Zero frames must still give one
    // beat.
    const BeatCase cases[] = {
        {"exactly two beats", 44100, 44100, 120.0, 2},
        {"a bar and a little more (MP3 padding)", 88200 + 1105, 44100, 120.0, 4},
        {"a bar a little short", 88200 - 2000, 44100, 120.0, 4},
        {"just under half a beat over: down", 3 * 22050 + 11024, 44100, 120.0, 3},
        {"half a beat over: up", 3 * 22050 + 11025, 44100, 120.0, 4},
        {"very short: still one beat", 300, 44100, 120.0, 1},
        {"no frames: one beat", 0, 44100, 120.0, 1},
        {"the same file counted at 90", 66150, 44100, 90.0, 2},
        {"the same file counted at 150", 66150, 44100, 150.0, 4},
        {"another rate", 96000, 48000, 120.0, 4},
    };
    for (const BeatCase& c : cases)
        EXPECT_EQ(TempoFit::beats(c.frames, c.rate, c.bpm), c.beats) << c.what;
}

struct LengthCase {
    int beats;
    double bpm;
    int rate;
    int64_t frames;
};

TEST(TempoFit, BeatsLastTheirFramesAtTheTempoRoundedToTheNearestFrame)
{
    // Expected frames are beats * 60 * rate / bpm: 4 beats at 128 and 48000 last 90000. Only the
    // 97 and 113 rows leave a fraction, one for each rounding direction, so truncating would fail
    // the second.
    const LengthCase cases[] = {
        {2, 120.0, 44100, 44100}, {2, 90.0, 44100, 58800},  {4, 140.0, 44100, 75600},
        {1, 300.0, 44100, 8820},  {1, 20.0, 44100, 132300}, {3, 97.0, 44100, 81835},  // 81835.05 down
        {1, 113.0, 44100, 23416},                                                     // 23415.93 up
        {4, 128.0, 48000, 90000},
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(TempoFit::frames(c.beats, c.bpm, c.rate), c.frames) << c.beats << " beats at " << c.bpm;
}

}  // namespace
}  // namespace pad::test
