// SPDX-License-Identifier: GPL-3.0-or-later
// The pads as a person hears them, on the test command's sound server: every pad sounds from its click until it
// is clicked again, the loop flag decides whether a pad repeats, the tick turns a finished pad black, and a mix
// change is heard at once on the pad that plays. Sound is read from the null sink's monitor; the pads play the
// default kit in the program's kit folder, at the start volume 50 (a gain of a quarter).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/audio/sound_files.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

constexpr double Silence = 1e-3;

void sleepFor(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
class PadsHeardTest : public HeardPanelTest {
protected:
    SampleFacts padSample(int n) { return readSample(programFolder() + "/S" + std::to_string(n) + ".mp3"); }

    bool ticked(int n, bool on)
    {
        return desk().waitForScreen([&](const QImage& s) { return isTicked(s, loopBox(n)) == on; }, ShowsWithinMs);
    }
};

TEST_F(PadsHeardTest, EveryPadSoundsFromItsClickUntilItIsClickedAgain)
{
    EXPECT_LT(loudest(listen(0.3)), Silence) << "silent before any pad is clicked";
    // Looping, so that a pad sounds for as long as the test listens.
    clickControl("Command17");
    ASSERT_TRUE(padsBecome([](int) { return Black; }));
    ASSERT_TRUE(desk().waitForScreen([](const QImage& s) { return isTicked(s, loopBox(16)); }, ShowsWithinMs));

    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("pad " + std::to_string(n));
        const SampleFacts sample = padSample(n);
        ASSERT_GT(sample.seconds, 0.2);
        MonitorCapture heard;
        ASSERT_TRUE(heard.start());
        const auto started = std::chrono::steady_clock::now();
        clickPad(n);
        EXPECT_TRUE(padBecomes(n, Red));
        // Listen until the sample has passed half its peak, and a little more: by then it has been at least half
        // as loud as its peak at the start volume's gain, and never louder than its peak at that gain.
        std::this_thread::sleep_until(started + std::chrono::duration<double>(sample.halfPeakAt + 0.6));
        const std::vector<float> playing = heard.stop();
        EXPECT_GT(loudest(playing), 0.5 * StartGain * sample.peak * 0.5)
            << "heard " << loudest(playing) << " of a sample peaking at " << sample.peak;
        EXPECT_LT(loudest(playing), 1.25 * StartGain * sample.peak) << "at the start volume, 50";

        clickPad(n);
        EXPECT_TRUE(padBecomes(n, Black));
        const std::vector<float> after = listen(0.2);
        EXPECT_GT(frameCount(after), frames(0.1));
        EXPECT_LT(loudest(after, frameCount(after) / 2), Silence) << "silent once clicked again";
    }
}

TEST_F(PadsHeardTest, TheLoopFlagDecidesWhetherAPadRepeats)
{
    const SampleFacts sample = padSample(2);
    ASSERT_GT(sample.seconds, 0.2);
    ASSERT_LT(sample.seconds, 1.5) << "pad 2 should be a short one-shot";
    const double attack = StartGain * sample.peak;

    // Unticked: pad 2 plays once, falls silent, and the next tick turns it black.
    MonitorCapture once;
    ASSERT_TRUE(once.start());
    clickPad(2);
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(padBecomes(2, Red));
    EXPECT_TRUE(padBecomes(2, Black, static_cast<int>(sample.seconds * 1000) + 6000));
    const double blackAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
    sleepFor(0.3);
    const std::vector<float> onePlay = once.stop();
    std::printf("pad 2 (%.2f s) black %.2f s after the click\n", sample.seconds, blackAfter);
    EXPECT_GT(blackAfter, sample.seconds - 0.05) << "not black before its sample has ended";
    EXPECT_GT(loudest(onePlay), 0.5 * attack);
    EXPECT_LT(loudest(onePlay, frameCount(onePlay) - frames(0.25)), Silence) << "silent once played through";

    // Ticked by hand: it repeats, every stretch a little longer than the sample holds one of its attacks, and
    // stays red over the ticks.
    click(loopBox(2).center());
    ASSERT_TRUE(ticked(2, true));
    MonitorCapture looped;
    ASSERT_TRUE(looped.start());
    clickPad(2);
    ASSERT_TRUE(padBecomes(2, Red));
    sleepFor(3 * sample.seconds + 1.0);
    // The flag is read only at a start: clearing it now leaves the pad repeating.
    click(loopBox(2).center());
    ASSERT_TRUE(ticked(2, false));
    sleepFor(2 * sample.seconds + 0.3);
    const std::vector<float> repeating = looped.stop();
    EXPECT_TRUE(near(colourAt(shot(), padCentre(2)), Red)) << "still playing after more than two ticks";
    const long stretch = frames(sample.seconds + 0.05);
    const long skip = frames(0.25);  // the click and the first paint
    ASSERT_GT(frameCount(repeating), skip + 5 * stretch);
    for (long from = skip; from + stretch <= frameCount(repeating); from += stretch / 2)
        EXPECT_GT(loudest(repeating, from, from + stretch), 0.4 * attack) << "stretch from frame " << from;

    clickPad(2);
    EXPECT_TRUE(padBecomes(2, Black));
    const std::vector<float> after = listen(0.3);
    EXPECT_LT(loudest(after, frameCount(after) / 2), Silence);
}

TEST_F(PadsHeardTest, AMixChangeIsHeardAtOnceOnThePlayingPad)
{
    // Pad 1 loops; levels are compared over exactly two turns of its loop, so that where a window starts in the
    // loop does not matter.
    const SampleFacts sample = padSample(1);
    ASSERT_GT(sample.seconds, 0.2);
    const long twoTurns = frames(2 * sample.seconds);
    const auto hear = [&] {
        const std::vector<float> heard = listen(2 * sample.seconds + 0.3);
        EXPECT_GT(frameCount(heard), twoTurns + frames(0.1));
        return std::pair{channelRms(heard, 0, frames(0.05), frames(0.05) + twoTurns),
                         channelRms(heard, 1, frames(0.05), frames(0.05) + twoTurns)};
    };
    click(loopBox(1).center());
    ASSERT_TRUE(ticked(1, true));
    clickPad(1);
    ASSERT_TRUE(padBecomes(1, Red));
    const auto [left, right] = hear();
    ASSERT_GT(left, 0.01);
    EXPECT_NEAR(right / left, 1.0, 0.05) << "balance 0: both sides alike";

    // Ten ">" put the balance at 100: the left falls silent, the right keeps its level.
    for (int k = 0; k < 10; ++k)
        clickControl("Command26");
    ASSERT_TRUE(
        desk().waitForScreen([](const QImage& s) { return panMarkerLeft(s) == panMarkerLeftFor(100); }, ShowsWithinMs));
    const auto [leftAt100, rightAt100] = hear();
    EXPECT_LT(leftAt100, 0.01 * right) << "left at balance 100";
    EXPECT_NEAR(rightAt100 / right, 1.0, 0.15) << "right at balance 100";

    // One click in the pad slider's channel above its thumb (at 10) moves it to 9: volume 10, a gain of a
    // hundredth instead of a quarter.
    const QRect slider = controlBox("Slider2");
    click({slider.center().x(), slider.top() + 8});
    ASSERT_TRUE(
        desk().waitForScreen([](const QImage& s) { return volumeBarTop(s, 0) == volumeBarTopFor(10); }, ShowsWithinMs));
    const auto [leftAt10, rightAt10] = hear();
    EXPECT_NEAR(rightAt10 / right, 0.01 / 0.25, 0.015) << "right at volume 10";
    EXPECT_LT(leftAt10, 0.01 * right);

    clickPad(1);
    EXPECT_TRUE(padBecomes(1, Black));
}

}  // namespace
}  // namespace pad::test
