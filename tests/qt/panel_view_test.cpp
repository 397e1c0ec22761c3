// SPDX-License-Identifier: GPL-3.0-or-later
// Where the views stand: twips / 15 logical pixels for every control, and the stored stacking order where controls
// overlap.
#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <cmath>

#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

// Goes through the form's own control list, so a control added later is checked without being
// named here, and then checks a few views against literal rectangles.
TEST_F(PanelFixture, EveryWindowedControlStandsAtItsTwipsOverFifteen)
{
    build();
    int views = 0;
    for (const Control* control : form->controls()) {
        const auto* box = dynamic_cast<const BoxControl*>(control);
        QWidget* view = panel->viewOf(*control);
        // Controls that are no BoxControl, or that have no view, are passed over; the total of 81
        // after the loop shows that none was skipped by mistake.
        if (!box || !view)
            continue;
        ++views;
        const auto px = [](float twips) { return static_cast<int>(std::lround(twips / 15.0)); };
        // Each edge is rounded by itself and the size is the difference of the rounded edges. With
        // Left 100 and Width 100 the edges are 6.67 and 13.33, so 7 and 13: 6 pixels wide, where
        // rounding the width alone would give 7.
        const QRect expected(px(box->Left()), px(box->Top()), px(box->Left() + box->Width()) - px(box->Left()),
                             px(box->Top() + box->Height()) - px(box->Top()));
        EXPECT_EQ(view->geometry(), expected) << control->Name() << " " << control->Index();
        EXPECT_EQ(view->parentWidget(), panel.get());
    }
    // 16 pads, checks, options and pickers, 2 + 2 + 3 + 4 buttons, 2 sliders, rec, stop, Command27, Command18.
    EXPECT_EQ(views, 16 * 4 + 2 + 2 + 3 + 4 + 2 + 4);

    struct Spot {
        const Control& control;
        QRect pixels;
    };
    // Fixed numbers, x, y, width and height, so that a mistake in the formula above cannot hide in
    // both sides of the comparison.
    const Spot spots[] = {
        {form->Command1, {336, 344, 57, 57}},      {form->Command27, {832, 144, 25, 11}},
        {form->Slider1, {184, 400, 37, 153}},      {form->Command18, {200, 600, 49, 25}},
        {form->Command21(15), {728, 392, 25, 14}}, {form->Check16, {584, 544, 17, 17}},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(panel->viewOf(s.control)->geometry(), s.pixels) << s.control.Name();
}

TEST_F(PanelFixture, OptionButtonsAndCheckBoxesLieAboveThePads)
{
    build();
    form->fitAndShow();
    // childAt finds only visible children, so the panel has to be on screen before the loop asks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    for (int i = 0; i < 16; ++i) {
        const QRect pad = panel->viewOf(form->padButton(i))->geometry();
        // Pad geometry and childAt both use the panel's coordinates. For a pad at 336, 344 of 57
        // by 57 pixels, the three points are 339, 389, then 388, 344, then the centre 364, 372.
        SCOPED_TRACE(i);
        // The option button on the pad's lower left corner, the check box over a strip of its top right corner.
        EXPECT_EQ(panel->childAt(pad.left() + 3, pad.top() + 45), panel->viewOf(form->Option1(i)));
        EXPECT_EQ(panel->childAt(pad.left() + 52, pad.top()), panel->viewOf(form->loopCheckBox(i)));
        EXPECT_EQ(panel->childAt(pad.center()), panel->viewOf(form->padButton(i)));
    }
}

// No event loop runs between the setters and the checks, so each change has to reach its view
// within the setter's call.
TEST_F(PanelFixture, ModelChangesReachTheViews)
{
    build();
    form->Command21(0).setCaption("1");
    form->Command21(0).setFontSize(6);
    form->Slider2.setValue(3);
    form->Check4.setValue(2);
    form->Option1(4).setValue(true);
    auto* picker = qobject_cast<QPushButton*>(panel->viewOf(form->Command21(0)));
    EXPECT_EQ(picker->text(), "1");
    // 6 points at 96 dots per inch, which is 15 twips a pixel, make 6 * 96 / 72 = 8 pixels.
    EXPECT_EQ(picker->font().pixelSize(), 8);
    EXPECT_EQ(qobject_cast<QSlider*>(panel->viewOf(form->Slider2))->value(), 3);
    EXPECT_EQ(qobject_cast<QCheckBox*>(panel->viewOf(form->Check4))->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(panel->viewOf(form->Option1(4)))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(panel->viewOf(form->Option1(0)))->isChecked());
    // The stored fonts map to installed faces of the same size.
    const QFont power = panel->viewOf(form->Command18)->font();
    EXPECT_EQ(power.pixelSize(), 13);
    EXPECT_TRUE(power.bold());
    // QFont only repeats what was asked for; QFontInfo tells about the face actually found.
    EXPECT_TRUE(QFontInfo(power).fixedPitch());
}

TEST_F(PanelFixture, AUserClickOnAnOptionButtonSelectsOnlyIt)
{
    build();
    form->fitAndShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    std::vector<int> clicks;
    form->Option1.onClick = [&](std::int16_t i) { clicks.push_back(i); };
    QWidget* third = panel->viewOf(form->Option1(2));
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(6, 7));
    // The second click lands on the option already selected and must not call onClick again, hence
    // one 2 in the list.
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(6, 7));
    QTest::mouseClick(panel->viewOf(form->Option1(7)), Qt::LeftButton, {}, QPoint(6, 7));
    EXPECT_EQ(clicks, (std::vector<int>{2, 7}));
    // Selecting 7 clears 2 in the model, and the view has to follow.
    EXPECT_FALSE(form->Option1(2).Value());
    EXPECT_TRUE(form->Option1(7).Value());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(third)->isChecked());

    // A check box toggles its own Value.
    QTest::mouseClick(panel->viewOf(form->Check1), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(form->Check1.Value(), 1);
    QTest::mouseClick(panel->viewOf(form->Check1), Qt::LeftButton, {}, QPoint(8, 8));
    // Clicks go from 1 straight back to 0; the partial state 2 is not part of the user's cycle.
    EXPECT_EQ(form->Check1.Value(), 0);
}

}  // namespace
}  // namespace pad
