// SPDX-License-Identifier: GPL-3.0-or-later
// Which buttons act on the press of the mouse button and which on its release, through the real window: a pad
// and "SYN" act when the button goes down and do nothing when it comes up, a press that began elsewhere does
// nothing when let go over a pad, and the sample pickers and "I/O" act only once released.
//
// What did not happen is read after a later event that did: a pad key pressed afterwards turns its pad red, and
// the program handles its events in order, so by that screenshot the earlier press or release has been handled.
#include <gtest/gtest.h>

#include "tests/e2e/panel_fixture.h"

namespace pad::test {
namespace {

using PressTest = SilentPanelTest;

// Top row of the US keyboard's pad block: pads 1 to 4.
const QString PadKey[] = {"", "1", "2", "3", "4"};

// A point between pads 1 and 2, on no control: the bare panel.
QPoint bareSpotBesidePad1()
{
    const QRect pad1 = controlBox("Command1");
    const QPoint spot(pad1.right() + (controlBox("Command2").left() - pad1.right()) / 2, pad1.center().y());
    for (const QRect& box : storedControlBoxes())
        EXPECT_FALSE(box.contains(spot)) << "the spot lies on a control at " << box.x() << "," << box.y();
    return spot;
}

TEST_F(PressTest, APressThatBeganElsewhereDoesNothingWhenLetGoOverAPad)
{
    loopEveryPad();
    struct From {
        const char* what;
        QPoint at;
        int markerPad;
    };
    // The bare panel; and the button above UNDO, which clears every loop box when released over itself.
    const From starts[] = {{"the bare panel", bareSpotBesidePad1(), 1}, {"Command20", controlCentre("Command20"), 2}};
    for (const From& from : starts) {
        SCOPED_TRACE(from.what);
        desk().mouseDown(from.at);
        desk().mouseUp(padCentre(3));
        desk().pressKey(PadKey[from.markerPad]);
        QImage last;
        EXPECT_TRUE(padsBecome([&](int n) { return n <= from.markerPad ? Red : Black; }, &last))
            << "pad 3 " << describe(colourAt(last, padCentre(3)));
        for (int n = 1; n <= 16; ++n)
            EXPECT_TRUE(isTicked(last, loopBox(n))) << "loop box " << n << " cleared by a release off its button";
    }
}

TEST_F(PressTest, APressOnSynTogglesEveryPadOnceAndItsReleaseNothing)
{
    loopEveryPad();
    const QPoint syn = controlCentre("Command19");
    const QPoint synFace = controlBox("Command19").topLeft() + QPoint(3, 3);
    desk().mouseDown(syn);
    QImage last;
    EXPECT_TRUE(padsBecome([](int) { return Red; }, &last)) << "pad 1 " << describe(colourAt(last, padCentre(1)));
    EXPECT_TRUE(near(colourAt(last, synFace), Red)) << describe(colourAt(last, synFace));
    desk().mouseUp(syn);
    // Pad 1's key stops pad 1 alone: had the release toggled every pad again, pads 2..16 would be black.
    desk().pressKey(PadKey[1]);
    EXPECT_TRUE(padsBecome([](int n) { return n == 1 ? Black : Red; }, &last))
        << "pad 2 " << describe(colourAt(last, padCentre(2)));
    EXPECT_TRUE(near(colourAt(last, synFace), Red)) << "SYN's own colour changed once";

    desk().click(syn);
    EXPECT_TRUE(padsBecome([](int n) { return n == 1 ? Red : Black; }, &last));
}

TEST_F(PressTest, ThePickersAndIOActOnlyWhenReleased)
{
    loopEveryPad();
    struct Picker {
        const char* name;
        int index;
        QString title;
        int markerPad;
    };
    const Picker pickers[] = {{"Command21", 0, "Select sample for Pad # 1", 1},
                              {"Command22", 1, "Select sample for Background Pad # 2", 2}};
    for (const Picker& p : pickers) {
        SCOPED_TRACE(p.name);
        const QPoint at = controlCentre(p.name, p.index);
        desk().mouseDown(at);
        desk().pressKey(PadKey[p.markerPad]);
        // A dialog opened on the press would be modal and take the key, and the pad would stay black.
        ASSERT_TRUE(padBecomes(p.markerPad, Red)) << "the panel still takes keys while the picker is held";
        EXPECT_TRUE(desk().visibleWindowsNamed(p.title).isEmpty()) << "the dialog opened on the press";
        desk().mouseUp(at);
        ASSERT_TRUE(desk().waitForWindowNamed(p.title, true, ShowsWithinMs)) << "no dialog on the release";
        desk().pressKey("Escape");
        ASSERT_TRUE(desk().waitForWindowNamed(p.title, false, ShowsWithinMs)) << "the dialog stayed open";
        ASSERT_TRUE(pollUntil([&] { return desk().panelIsActive(); }, ShowsWithinMs)) << "the panel has the focus back";
    }

    const QPoint io = controlCentre("Command18");
    desk().mouseDown(io);
    desk().pressKey(PadKey[3]);
    EXPECT_TRUE(padBecomes(3, Red)) << "the program still runs while I/O is held";
    EXPECT_EQ(desk().program().state(), QProcess::Running);
    desk().mouseUp(io);
    ASSERT_TRUE(desk().waitForProgramEnd(15000)) << "I/O ends the program once released";
    EXPECT_EQ(desk().program().exitCode(), 0) << desk().programOutput();
}

}  // namespace
}  // namespace pad::test
