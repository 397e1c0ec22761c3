// SPDX-License-Identifier: GPL-3.0-or-later
// The window buttons as a person uses them on a desktop with a window manager: the minimise button hides the
// panel while its pads and its tick go on, and the manager restores it as it was left.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/panel_fixture.h"

namespace pad::test {
namespace {

using WindowTest = SilentPanelTest;

TEST_F(WindowTest, MinimiseHidesThePanelAndStopsNothing)
{
    // Pad 2 loops (its box ticked by hand); pad 1 is a one-shot that ends while the panel is away.
    click(loopBox(2).center());
    ASSERT_TRUE(desk().waitForScreen([](const QImage& s) { return isTicked(s, loopBox(2)); }, ShowsWithinMs));
    clickPad(2);
    clickPad(1);
    ASSERT_TRUE(padBecomes(1, Red));
    ASSERT_TRUE(padBecomes(2, Red));
    const auto clicked = std::chrono::steady_clock::now();

    clickControl("Command27");
    const QString window = desk().panelWindow();
    EXPECT_TRUE(pollUntil([&] { return desk().windowProperty(window, "WM_STATE").contains("Iconic"); }, ShowsWithinMs))
        << desk().windowProperty(window, "WM_STATE").toStdString();
    EXPECT_FALSE(desk().panelIsMapped());
    EXPECT_TRUE(near(colourAt(shot(), {500, 60}), Black)) << "the panel no longer shows";

    // Pad 1's sample (well under a second) has ended and a tick has come since: a measurement window, since
    // nothing of the panel can be watched while it is minimised.
    std::this_thread::sleep_until(clicked + std::chrono::seconds(5));
    desk().run("xdotool", {"windowactivate", window});
    ASSERT_TRUE(pollUntil([&] { return desk().panelIsMapped(); }, ShowsWithinMs)) << "restored by the manager";
    QImage restored;
    ASSERT_TRUE(desk().waitForScreen(
        [](const QImage& s) {
            return !near(colourAt(s, {500, 60}), Black);
        },
        ShowsWithinMs, &restored));
    // The first picture after the restore shows the panel as it is now: pad 1 ended while hidden, pad 2 plays.
    EXPECT_TRUE(near(colourAt(restored, padCentre(1)), Black)) << describe(colourAt(restored, padCentre(1)));
    EXPECT_TRUE(near(colourAt(restored, padCentre(2)), Red)) << describe(colourAt(restored, padCentre(2)));
    EXPECT_TRUE(desk().windowProperty(window, "WM_STATE").contains("Normal"));
    const QString geometry = QString::fromLatin1(desk().run("xdotool", {"getwindowgeometry", window}));
    EXPECT_TRUE(geometry.contains("Position: 0,0") && geometry.contains("Geometry: 1280x1024"))
        << geometry.toStdString();
}

}  // namespace
}  // namespace pad::test
