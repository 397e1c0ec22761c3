// SPDX-License-Identifier: GPL-3.0-or-later
// The played buttons (pads, background pads, "SYN") act when the left button goes down or a touch begins over
// them, once per press, and their release does nothing; every other button still acts on the release, and Space
// on a focused played button acts on the release too. Events go through the window, as the desktop sends them,
// so that Qt's grab of the pressed widget decides where a release lands.
// Mouse events through the window, not straight to a widget, so that Qt picks the child under the pointer and
// grabs it on the press, as with a desktop's events.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "tests/instrument/red_pads.h"
#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

struct PressFixture : PanelFixture {
    QPointingDevice* touchScreen = nullptr;

    void SetUp() override
    {
        PanelFixture::SetUp();
        build();
        form->Form_Load();
        // The fixture's kit folder holds no samples, so every pad's player soon stops, and a tick would turn the
        // pads black while a slow run is still pressing them: these tests are about presses, not the tick.
        form->Timer1.setEnabled(false);
        form->fitAndShow();
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        static QPointingDevice* device = QTest::createTouchDevice();
        touchScreen = device;
    }
    QPoint centreOf(const Control& control) const { return panel->viewOf(control)->geometry().center(); }
    void press(QPoint at) { QTest::mousePress(panel.get(), Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, at); }
    std::vector<int> redPads() const { return test::padsShowingRed(*form); }
    static std::vector<int> allPads()
    {
        std::vector<int> pads;
        for (int n = 1; n <= 16; ++n)
            pads.push_back(n);
        return pads;
    }
};

// What one played button shows it did: its own colour, and for "SYN" the pads it toggled.
struct Played {
    const char* name;
    CommandButton& (*button)(Form1&);
    OleColor playing;
    OleColor stopped;
    std::vector<int> padsPlaying;
};

std::vector<Played> playedButtons()
{
    return {
        {"Command1", [](Form1& f) -> CommandButton& { return f.Command1; }, colour::Red, colour::Black, {1}},
        {"Command16", [](Form1& f) -> CommandButton& { return f.Command16; }, colour::Red, colour::Black, {16}},
        {"bCommand1", [](Form1& f) -> CommandButton& { return f.bCommand1; }, colour::Red, colour::ButtonFace, {}},
        {"bCommand2", [](Form1& f) -> CommandButton& { return f.bCommand2; }, colour::Red, colour::ButtonFace, {}},
        {"Command19", [](Form1& f) -> CommandButton& { return f.Command19; }, colour::Red, colour::LightGrey,
         PressFixture::allPads()},
    };
}

TEST_F(PressFixture, APlayedButtonTogglesOnThePressAndNotOnTheRelease)
{
    for (const Played& p : playedButtons()) {
        SCOPED_TRACE(p.name);
        CommandButton& button = p.button(*form);
        const QPoint at = centreOf(button);
        press(at);
        EXPECT_EQ(button.BackColor(), p.playing) << "the press starts it";
        EXPECT_EQ(redPads(), p.padsPlaying);
        EXPECT_TRUE(qobject_cast<QPushButton*>(panel->viewOf(button))->isDown()) << "and shows it held";
        release(at);
        EXPECT_EQ(button.BackColor(), p.playing) << "the release changes nothing";
        EXPECT_EQ(redPads(), p.padsPlaying);
        EXPECT_FALSE(qobject_cast<QPushButton*>(panel->viewOf(button))->isDown());

        press(at);
        EXPECT_EQ(button.BackColor(), p.stopped) << "the next press stops it";
        EXPECT_EQ(redPads(), std::vector<int>{});
        release(at);
        EXPECT_EQ(button.BackColor(), p.stopped);
    }
}

TEST_F(PressFixture, TwoQuickPressesAreTwoTogglesThoughQtCallsTheSecondADoubleClick)
{
    const QPoint at = centreOf(form->Command5);
    QTest::mouseDClick(panel.get(), Qt::LeftButton, {}, at);
    EXPECT_EQ(redPads(), std::vector<int>{}) << "started and stopped again";
    EXPECT_EQ(form->Command5.BackColor(), colour::Black) << "stopped by a press, not left in its stored colour";
    press(at);
    EXPECT_EQ(redPads(), std::vector<int>{5});
    release(at);
}

TEST_F(PressFixture, APressElsewhereReleasedOverAPadDoesNothing)
{
    // From the bare panel, and from a button that acts on the release ("Loop ALL"), onto pads 1 and 2.
    const QPoint starts[] = {centreOf(form->Command1) + QPoint(0, -40), centreOf(form->Command17)};
    for (const QPoint from : starts) {
        SCOPED_TRACE(from.x());
        press(from);
        QTest::mouseMove(panel.get(), centreOf(form->Command1));
        release(centreOf(form->Command1));
        press(from);
        QTest::mouseMove(panel.get(), centreOf(form->bCommand1));
        release(centreOf(form->bCommand1));
        EXPECT_EQ(redPads(), std::vector<int>{});
        EXPECT_EQ(form->bCommand1.BackColor(), colour::ButtonFace);
    }
    EXPECT_EQ(form->Check1.Value(), CheckBox::Unchecked) << "Loop ALL released off itself does nothing either";
}

TEST_F(PressFixture, SpaceOnAFocusedPlayedButtonActsOnTheRelease)
{
    for (CommandButton* button : {&form->Command3, &form->bCommand2, &form->Command19}) {
        SCOPED_TRACE(button->Name());
        const OleColor before = button->BackColor();
        QWidget* view = panel->viewOf(*button);
        view->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), view);
        QTest::keyPress(view, Qt::Key_Space);
        EXPECT_EQ(button->BackColor(), before) << "not yet on the key's press";
        QTest::keyRelease(view, Qt::Key_Space);
        EXPECT_EQ(button->BackColor(), colour::Red) << "on its release";
        QTest::keyClick(view, Qt::Key_Space);
        EXPECT_NE(button->BackColor(), colour::Red);
    }
}

TEST_F(PressFixture, OtherButtonsStillActOnTheRelease)
{
    // "Loop ALL" ticks every loop box, the button above UNDO clears them: each only once released.
    press(centreOf(form->Command17));
    EXPECT_EQ(form->Check1.Value(), CheckBox::Unchecked) << "Loop ALL acts not on the press";
    release(centreOf(form->Command17));
    EXPECT_EQ(form->Check1.Value(), CheckBox::Checked);
    EXPECT_EQ(form->Check16.Value(), CheckBox::Checked);
    press(centreOf(form->Command20));
    EXPECT_EQ(form->Check16.Value(), CheckBox::Checked);
    release(centreOf(form->Command20));
    EXPECT_EQ(form->Check16.Value(), CheckBox::Unchecked);

    // The volume button "^" of the selected pad 1: its volume rises on the release.
    const auto volume = form->PadVolume(0);
    press(centreOf(form->Command23));
    EXPECT_EQ(form->PadVolume(0), volume);
    release(centreOf(form->Command23));
    EXPECT_NE(form->PadVolume(0), volume);
}

TEST_F(PressFixture, EachTouchThatBeginsOnAPlayedButtonTogglesIt)
{
    // Two fingers on two pads at once both play, where a mouse made from touches would hear only the first.
    QTest::touchEvent(panel.get(), touchScreen).press(0, centreOf(form->Command2)).press(1, centreOf(form->Command7));
    EXPECT_EQ(redPads(), (std::vector<int>{2, 7}));
    QTest::touchEvent(panel.get(), touchScreen).move(0, centreOf(form->Command2)).release(1, centreOf(form->Command7));
    QTest::touchEvent(panel.get(), touchScreen).release(0, centreOf(form->Command2));
    EXPECT_EQ(redPads(), (std::vector<int>{2, 7})) << "lifting the fingers changes nothing";
    EXPECT_FALSE(qobject_cast<QPushButton*>(panel->viewOf(form->Command2))->isDown());

    QTest::touchEvent(panel.get(), touchScreen).press(0, centreOf(form->bCommand1));
    EXPECT_EQ(form->bCommand1.BackColor(), colour::Red);
    QTest::touchEvent(panel.get(), touchScreen).release(0, centreOf(form->bCommand1));
    EXPECT_EQ(form->bCommand1.BackColor(), colour::Red);

    // A touch on "Loop ALL" is a click, on its end, as the toolkit makes it.
    QTest::touchEvent(panel.get(), touchScreen).press(0, centreOf(form->Command17));
    EXPECT_EQ(form->Check1.Value(), CheckBox::Unchecked);
    QTest::touchEvent(panel.get(), touchScreen).release(0, centreOf(form->Command17));
    EXPECT_EQ(form->Check1.Value(), CheckBox::Checked);
}

}  // namespace
}  // namespace pad
