// SPDX-License-Identifier: GPL-3.0-or-later
// Starts and stops that wait for the beat or the bar, on the real engine and a manual device: the test renders, so
// every onset is known to the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/quantise.h"
#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

// 120 BPM at 44.1 kHz: a beat is 22050 frames, a bar 88200.
constexpr long BeatFrames = 22050;

// The first frame of the channel that is not silent, from `from` on; -1 when there is none.
long onset(const std::vector<float>& out, int channel, long from = 0)
{
    for (long frame = from; frame < static_cast<long>(out.size() / 2); ++frame)
        if (out[static_cast<std::size_t>(frame * 2 + channel)] != 0.0f)
            return frame;
    return -1;
}

long lastSounding(const std::vector<float>& out, int channel)
{
    for (long frame = static_cast<long>(out.size() / 2) - 1; frame >= 0; --frame)
        if (out[static_cast<std::size_t>(frame * 2 + channel)] != 0.0f)
            return frame;
    return -1;
}

class QuantisedStartTest : public EngineTest {
protected:
    QuantisedStartTest()
    {
        // A level on one channel each, so that the two starts are told apart in one mix; long enough to outlast
        // the test's render, so that no loop point can look like an onset.
        writeSound(leftPath, Rate, 2, 20 * Rate, onOneChannel(0, 0.25f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        writeSound(rightPath, Rate, 2, 20 * Rate, onOneChannel(1, 0.25f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        for (int slot = 0; slot < 2; ++slot)
            engine.setGains(slot, 1.0f, 1.0f);
    }

    // Renders on to the given frame, as the output would while nobody presses anything.
    void renderTo(long frame)
    {
        const auto more = render(frame - rendered);
        out.insert(out.end(), more.begin(), more.end());
        rendered = frame;
    }

    // A start made now, waiting for the next boundary of the grid, as a press would make it.
    uint32_t startOnGrid(int slot, const std::string& path, double quantum)
    {
        StartTerms terms{true, 1.0f};
        terms.atBeat = nextBoundary(engine.beatNow(), quantum);
        terms.quantum = quantum;
        const uint32_t generation = engine.start(slot, path, terms);
        settle();
        return generation;
    }

    // How many frames after its start a voice's first frame is heard (its fade-in begins at zero): measured on an
    // unquantised start, so that the grid test does not assume the envelope's first step.
    long onsetDelay()
    {
        AudioEngine plain(std::make_unique<ManualDevice>(Rate, Period), 1);
        plain.setGains(0, 1.0f, 1.0f);
        plain.start(0, leftPath);
        plain.loader().waitIdle();
        return onset(static_cast<ManualDevice&>(plain.device()).render(1000), 0);
    }

    std::string leftPath = files.path("left.wav");
    std::string rightPath = files.path("right.wav");
    std::vector<float> out;
    long rendered = 0;
};

struct GridCase {
    const char* name;
    Quantise mode;
    long firstPress;  // frames rendered before each press: anywhere, not on a period
    long secondPress;
};

class GridTest : public QuantisedStartTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, TwoLoopsStartOnTheGridAWholeNumberOfItsStepsApart)
{
    const GridCase& c = GetParam();
    const double quantum = quantumOf(c.mode);
    const long step = static_cast<long>(quantum) * BeatFrames;
    const long delay = onsetDelay();

    renderTo(c.firstPress);
    startOnGrid(0, leftPath, quantum);
    renderTo(c.secondPress);
    startOnGrid(1, rightPath, quantum);
    renderTo(c.secondPress + 2 * step + 1000);

    const long first = onset(out, 0);
    const long second = onset(out, 1);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Each begins at the first boundary after its press, exactly on it.
    EXPECT_EQ((first - delay) % step, 0) << "first onset " << first;
    EXPECT_EQ((second - delay) % step, 0) << "second onset " << second;
    EXPECT_GT(first - delay, c.firstPress);
    EXPECT_LE(first - delay, c.firstPress + step);
    EXPECT_GT(second - delay, c.secondPress);
    EXPECT_LE(second - delay, c.secondPress + step);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridTest,
                         ::testing::Values(GridCase{"bar_presses_1_3_seconds_apart", Quantise::Bar, 1000, 58330},
                                           GridCase{"bar_presses_in_one_period", Quantise::Bar, 4097, 4100},
                                           GridCase{"bar_presses_bars_apart", Quantise::Bar, 90001, 300123},
                                           GridCase{"beat_presses_1_3_seconds_apart", Quantise::Beat, 1000, 58330},
                                           GridCase{"beat_press_just_before_a_beat", Quantise::Beat, 22049, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuantisedStartTest, ACancelledStartNeverSounds)
{
    renderTo(12345);
    startOnGrid(0, leftPath, BeatsPerBar);
    renderTo(50000);
    engine.stop(0);
    renderTo(4 * 88200);
    EXPECT_EQ(onset(out, 0), -1);
    EXPECT_FALSE(engine.isPlaying(0));
}

TEST_F(QuantisedStartTest, AStopOnTheBarEndsTheLoopOnItsFrame)
{
    const long delay = onsetDelay();
    renderTo(1000);
    startOnGrid(0, leftPath, BeatsPerBar);
    renderTo(100000);  // the loop has begun on frame 88200
    ASSERT_TRUE(engine.isPlaying(0));
    engine.stopAt(0, nextBoundary(engine.beatNow(), BeatsPerBar), BeatsPerBar);
    renderTo(170000);
    // Still playing up to the boundary: it has not come yet.
    EXPECT_TRUE(engine.isPlaying(0));
    EXPECT_NE(out[static_cast<std::size_t>(169999 * 2)], 0.0f);
    renderTo(3 * 88200);
    EXPECT_FALSE(engine.isPlaying(0));
    // The fade-out begins on the bar's own frame (176400) and lasts the mixer's fade.
    const long last = lastSounding(out, 0);
    EXPECT_GE(last, 176400 - 1 + delay);
    EXPECT_LE(last, 176400 + fadeOutFrames());
    // Full level right up to the bar: the stop did not begin early.
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(176399 * 2)], 0.25f);
}

TEST_F(QuantisedStartTest, ATempoChangeKeepsTheGridOfItsFrames)
{
    // At 90 BPM a beat is 29400 frames; the change lands on a period and the clock goes on from the beat it had.
    engine.setTempo(90.0);
    EXPECT_DOUBLE_EQ(engine.tempo(), 90.0);
    const long delay = onsetDelay();
    renderTo(777);
    startOnGrid(0, leftPath, 1.0);
    renderTo(40000);
    EXPECT_EQ(onset(out, 0) - delay, 29400);
    engine.setTempo(1000.0);
    EXPECT_DOUBLE_EQ(engine.tempo(), 300.0);
}

}  // namespace
}  // namespace pad::test
