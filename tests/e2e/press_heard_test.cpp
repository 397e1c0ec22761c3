// SPDX-License-Identifier: GPL-3.0-or-later
// A pad sounds as soon as the mouse button goes down on it, heard at the sink's monitor while the button is still
// held, and letting go changes nothing; "rec" starts a take only once released. As in the silent press tests, what
// did not happen is read after a later event that did, which the program handles after the earlier one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

using PressHeardTest = HeardPanelTest;

// Whether "rec" shows a caption: pixels inside its face that are neither of its two plain colours.
bool recShowsCaption(const QImage& screen)
{
    const QRect face = controlBox("rec").adjusted(3, 3, -3, -3);
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x)
            if (!near(colourAt(screen, {x, y}), Red, 8) && !near(colourAt(screen, {x, y}), LightRed, 8))
                return true;
    return false;
}

TEST_F(PressHeardTest, APadPressedAndHeldSoundsAndItsReleaseChangesNothing)
{
    loopEveryPad();  // pad 1 then sounds for as long as the test listens
    const SampleFacts sample = readSample(programFolder() + "/S1.mp3");
    ASSERT_GT(sample.seconds, 0.2);

    MonitorCapture held;
    ASSERT_TRUE(held.start());
    const auto pressed = std::chrono::steady_clock::now();
    desk().mouseDown(padCentre(1));
    EXPECT_TRUE(padBecomes(1, Red)) << "red while the button is still down";
    std::this_thread::sleep_until(pressed + std::chrono::duration<double>(sample.halfPeakAt + 0.6));
    const std::vector<float> whileHeld = held.stop();
    EXPECT_GT(loudest(whileHeld), 0.5 * StartGain * sample.peak * 0.5)
        << "heard " << loudest(whileHeld) << " of a sample peaking at " << sample.peak;

    desk().mouseUp(padCentre(1));
    // Loop box 16 cleared: a later event, which does not touch pad 1's sound.
    click(loopBox(16).center());
    ASSERT_TRUE(desk().waitForScreen([](const QImage& s) { return !isTicked(s, loopBox(16)); }, ShowsWithinMs));
    EXPECT_TRUE(near(colourAt(shot(), padCentre(1)), Red)) << "the release stopped pad 1";
    // Longer than the sample, so that the window holds one of its attacks.
    EXPECT_GT(loudest(listen(sample.seconds + 0.3)), 0.5 * StartGain * sample.peak * 0.5)
        << "pad 1 fell silent on the release";

    click(padCentre(1));
    EXPECT_TRUE(padBecomes(1, Black)) << "the next press stops it";
}

TEST_F(PressHeardTest, RecStartsATakeOnlyWhenReleased)
{
    ASSERT_FALSE(recShowsCaption(shot())) << "rec has no caption while idle";
    const QPoint rec = controlCentre("rec");
    desk().mouseDown(rec);
    desk().pressKey("1");
    QImage marked;
    ASSERT_TRUE(desk().waitForScreen([](const QImage& s) { return near(colourAt(s, padCentre(1)), Red); },
                                     ShowsWithinMs, &marked));
    EXPECT_FALSE(recShowsCaption(marked)) << "rec reads REC on the press";

    desk().mouseUp(rec);
    EXPECT_TRUE(desk().waitForScreen(recShowsCaption, ShowsWithinMs)) << "rec never read REC after the release";
    clickControl("stop");
    EXPECT_TRUE(desk().waitForScreen([](const QImage& s) { return !recShowsCaption(s); }, 15000))
        << "the take never ended";
}

}  // namespace
}  // namespace pad::test
