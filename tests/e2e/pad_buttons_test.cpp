// SPDX-License-Identifier: GPL-3.0-or-later
// The pad buttons' states as a person sees them: the loop boxes set and cleared all at once, "SYN" toggling every
// pad on its own state. The loop flags are on, so that every started pad is still playing when it is looked at.
#include <gtest/gtest.h>

#include "tests/e2e/panel_fixture.h"

namespace pad::test {
namespace {

using PadButtonsTest = SilentPanelTest;

// Polls until every loop box shows the tick that the function names for it.
template <class TickedOf>
bool loopBoxesBecome(DesktopSession& desk, TickedOf tickedOf, QImage* last = nullptr)
{
    return desk.waitForScreen(
        [&](const QImage& s) {
            for (int n = 1; n <= 16; ++n)
                if (isTicked(s, loopBox(n)) != tickedOf(n))
                    return false;
            return true;
        },
        ShowsWithinMs, last);
}

TEST_F(PadButtonsTest, TheLoopButtonsSetAndClearEveryFlag)
{
    click(loopBox(7).center());
    EXPECT_TRUE(loopBoxesBecome(desk(), [](int n) { return n == 7; })) << "a click ticks one box";
    clickControl("Command17");
    EXPECT_TRUE(loopBoxesBecome(desk(), [](int) { return true; })) << "Loop ALL ticks every box";
    clickControl("Command20");
    EXPECT_TRUE(loopBoxesBecome(desk(), [](int) { return false; })) << "the button above UNDO clears every box";
    clickControl("Command17");
    EXPECT_TRUE(loopBoxesBecome(desk(), [](int) { return true; }));
}

TEST_F(PadButtonsTest, SynTogglesEveryPadOnItsOwnState)
{
    const QRect syn = controlBox("Command19").adjusted(2, 2, -2, -2);
    const auto synShows = [&](const QColor& colour) {
        return [&, colour](const QImage& s) { return near(colourAt(s, syn.topLeft()), colour); };
    };
    clickControl("Command17");
    ASSERT_TRUE(loopBoxesBecome(desk(), [](int) { return true; }));
    for (int n = 1; n <= 3; ++n)
        clickPad(n);
    QImage last;
    // The pads not yet played show the system colour for menu text, which is black too.
    ASSERT_TRUE(padsBecome([](int n) { return n <= 3 ? Red : Black; }, &last));

    clickControl("Command19");
    EXPECT_TRUE(padsBecome([](int n) { return n <= 3 ? Black : Red; }, &last))
        << "pad 1 " << describe(colourAt(last, padCentre(1))) << ", pad 4 " << describe(colourAt(last, padCentre(4)));
    EXPECT_TRUE(desk().waitForScreen(synShows(Red), ShowsWithinMs));

    clickControl("Command19");
    EXPECT_TRUE(padsBecome([](int n) { return n <= 3 ? Red : Black; }, &last))
        << "pad 1 " << describe(colourAt(last, padCentre(1))) << ", pad 4 " << describe(colourAt(last, padCentre(4)));
    EXPECT_TRUE(desk().waitForScreen(synShows(LightGrey), ShowsWithinMs));

    for (int n = 1; n <= 3; ++n)
        clickPad(n);
    EXPECT_TRUE(padsBecome([](int) { return Black; }, &last));
}

}  // namespace
}  // namespace pad::test
