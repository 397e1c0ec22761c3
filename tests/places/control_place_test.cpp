// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' control places agree with the panel's own views: a test that clicks or samples one pixel off the
// control (one helper truncating where the views round) fails for reasons that have nothing to do with the panel.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/qt/qt_look.h"
#include "tests/places/control_place.h"

namespace pad::test {
namespace {

TEST(ControlPlace, EveryBoxIsWhereTheViewsPutIt)
{
    int boxes = 0;
    for (const StoredControl& control : storedControls()) {
        if (control.kind == StoredControl::Kind::Line)
            continue;
        SCOPED_TRACE(std::string(control.name) + "(" + std::to_string(control.index) + ")");
        const QRect view = toPixels(control.left, control.top, control.width, control.height);
        EXPECT_EQ(pixelBox(control), (PixelBox{view.x(), view.y(), view.width(), view.height()}));
        const QPoint middle = view.center();
        EXPECT_EQ(pixelBox(control).centre(), (PixelPoint{middle.x(), middle.y()}));
        ++boxes;
    }
    EXPECT_GT(boxes, 0) << "the stored layout holds no boxes";
}

TEST(ControlPlace, RoundsHalfwayTwipsAwayFromZeroAsTheViews)
{
    struct Case {
        double twips;
        int pixel;
    };
    // 7.5 twips is half a pixel: the views' lround takes it up; a truncating helper would say 0.
    for (const Case c : {Case{0, 0}, Case{7, 0}, Case{7.5, 1}, Case{14, 1}, Case{22.5, 2}, Case{1500, 100}}) {
        EXPECT_EQ(toPixel(c.twips), c.pixel) << c.twips << " twips";
        EXPECT_EQ(toPixel(c.twips), toPixels(static_cast<float>(c.twips), 0, 0, 0).x()) << c.twips << " twips";
    }
}

TEST(ControlPlace, ALineCoversBothOfItsEnds)
{
    for (const StoredControl& control : storedControls()) {
        if (control.kind != StoredControl::Kind::Line)
            continue;
        SCOPED_TRACE(std::string(control.name) + "(" + std::to_string(control.index) + ")");
        const PixelBox box = pixelBox(control);
        const PixelPoint a = pixelAt(control.x1, control.y1);
        const PixelPoint b = pixelAt(control.x2, control.y2);
        for (const PixelPoint end : {a, b}) {
            EXPECT_GE(end.x, box.x);
            EXPECT_LT(end.x, box.x + box.width);
            EXPECT_GE(end.y, box.y);
            EXPECT_LT(end.y, box.y + box.height);
        }
    }
}

TEST(ControlPlace, AnUnknownControlFailsLoudly)
{
    EXPECT_THROW(storedControl("Command99"), std::invalid_argument);
    EXPECT_THROW(storedControl("Command1", 0), std::invalid_argument) << "Command1 is no control array";
    EXPECT_NO_THROW(storedControl("Command1"));
}

}  // namespace
}  // namespace pad::test
