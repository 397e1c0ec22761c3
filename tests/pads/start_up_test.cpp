// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up sequence: the pad bank's defaults, the sample pickers' captions, the mix display's places, the
// selection of pad 1; then the window, the players and the pan lamps, each step dropped on failure.
#include <stdexcept>

#include "tests/pads/pads_fixture.h"

namespace pad::test {
namespace {

using StartUpTest = PadsTest;

TEST_F(StartUpTest, FillsThePadBankFromTheApplicationFolder)
{
    program.folder = "/opt/pad sampler";  // no files there: start-up does not look for them
    Form1& f = load();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("pad index " + std::to_string(i));
        EXPECT_EQ(f.PadSample(i), "/opt/pad sampler/S" + std::to_string(i + 1) + ".mp3");
        EXPECT_EQ(f.PadVolume(i), 50);
        EXPECT_EQ(f.PadBalance(i), 0);
        EXPECT_EQ(f.Command21(i).Caption(), std::to_string(i + 1));
        EXPECT_EQ(f.Command21(i).Font().size, 6.0f);
        EXPECT_EQ(f.padButton(i).BackColor(), colour::MenuText);
        EXPECT_EQ(f.loopCheckBox(i).Value(), 0);
    }
    EXPECT_EQ(f.BackgroundSample(0), "/opt/pad sampler/B1.mp3");
    EXPECT_EQ(f.BackgroundSample(1), "/opt/pad sampler/B2.mp3");
    EXPECT_EQ(f.SelectedPad, 0);
    EXPECT_TRUE(f.Option1(0).Value());
    for (int i = 1; i < 16; ++i)
        EXPECT_FALSE(f.Option1(i).Value());
    EXPECT_EQ(f.Slider2.Value(), 10);  // not moved: it first shows a volume after "^" or "v"
    EXPECT_TRUE(f.Visible());
}

TEST_F(StartUpTest, AFolderEndingInASeparatorKeepsIt)
{
    program.folder = "/srv/kit/";
    Form1& f = load();
    EXPECT_EQ(f.PadSample(15), "/srv/kit//S16.mp3");
    EXPECT_EQ(f.BackgroundSample(1), "/srv/kit//B2.mp3");
}

TEST_F(StartUpTest, GivesNoPlayerASampleAndSendsNoSound)
{
    writePadSample(1, 0.2);
    Form1& f = load();
    settle();
    const auto out = renderSeconds(0.2);
    for (int number = 1; number <= 18; ++number) {
        SCOPED_TRACE("player " + std::to_string(number));
        EXPECT_EQ(f.player(number).URL(), "");
        EXPECT_EQ(f.player(number).playState(), MediaPlayer::Undefined);
        EXPECT_EQ(f.player(number).settings.volume(), 50);
        EXPECT_EQ(f.player(number).settings.balance(), 0);
        EXPECT_FALSE(f.player(number).visible());
    }
    EXPECT_EQ(engine.voiceMixer().activeVoices(), 0);
    EXPECT_EQ(peak(out, 0, 0, frames(0.2)), 0.0);
}

TEST_F(StartUpTest, PlacesTheVolumeBarsAndThePanLampsAtRest)
{
    Form1& f = load();
    const float lampTop[] = {2870, 3045, 3215, 3385};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("pad index " + std::to_string(i));
        EXPECT_EQ(f.Line1(i).X1(), 5400 + 200 * i);
        EXPECT_EQ(f.Line1(i).X2(), 5400 + 200 * i);
        EXPECT_EQ(f.Line1(i).Y1(), 3000);
        EXPECT_EQ(f.Line1(i).Y2(), 3500);
        EXPECT_EQ(f.PanLampLeft(i), 10250 + 650 * (i % 4));
        EXPECT_EQ(f.Shape1(i).Left(), 10250 + 650 * (i % 4));
        EXPECT_EQ(f.Shape1(i).Top(), lampTop[i / 4]);
    }
    EXPECT_EQ(f.Label2.Left(), 11640);
}

// Start-up leaves the balances alone, so a balance put before it shows that selecting pad 1 ran the Option1 click.
TEST_F(StartUpTest, SelectingPadOneRunsTheOptionClick)
{
    form = std::make_unique<Form1>(engine, program);
    form->PadBalance(0) = 30;
    form->Form_Load();
    EXPECT_EQ(form->Label2.Left(), 11940);
    EXPECT_EQ(form->Shape1(0).Left(), 10250);  // the lamps are placed from PanLampLeft, not the balance
}

// Watches one control and, at its n-th change, notes what start-up had done by then.
struct ChangeProbe : ControlObserver {
    int at = 1;
    std::function<void()> note;
    int changes = 0;
    void modelChanged() override
    {
        if (++changes == at && note)
            note();
    }
};

TEST_F(StartUpTest, ShowsTheWindowBeforeHidingThePlayersAndPlacingTheLamps)
{
    form = std::make_unique<Form1>(engine, program);
    Form1& f = *form;
    auto hiddenPlayers = [&] {
        int hidden = 0;
        for (int number = 1; number <= 18; ++number)
            hidden += f.player(number).visible() ? 0 : 1;
        return hidden;
    };
    ChangeProbe window;
    window.at = 7;  // left, top, height, width, appearance, border style, then show
    int hiddenAtShow = -1;
    window.note = [&] { hiddenAtShow = hiddenPlayers(); };
    ChangeProbe lamp;
    bool shownAtLamp = false;
    int hiddenAtLamp = -1;
    lamp.note = [&] {
        shownAtLamp = f.Visible();
        hiddenAtLamp = hiddenPlayers();
    };
    f.setObserver(&window);
    f.Shape1(0).setObserver(&lamp);
    f.Form_Load();
    f.setObserver(nullptr);
    f.Shape1(0).setObserver(nullptr);
    EXPECT_EQ(window.changes, 7);
    EXPECT_EQ(hiddenAtShow, 0);
    EXPECT_TRUE(shownAtLamp);
    EXPECT_EQ(hiddenAtLamp, 18);
    EXPECT_EQ(lamp.changes, 2);  // its left, then its top
}

// A view that refuses chosen puts, as a desktop that rejects a request would.
struct RefusingView : ControlObserver {
    std::vector<int> refuse;  // 1-based counts of changes
    int changes = 0;
    void modelChanged() override
    {
        ++changes;
        for (int n : refuse)
            if (n == changes)
                throw std::runtime_error("refused");
    }
};

TEST_F(StartUpTest, AFailingStepOfTheSecondHalfIsDroppedAndTheRestRuns)
{
    form = std::make_unique<Form1>(engine, program);
    Form1& f = *form;
    // The window's fourth change is its width, the sixth its border style; a lamp's first change is its left,
    // the second its top.
    RefusingView window;
    window.refuse = {4, 6};
    RefusingView lamp5;
    lamp5.refuse = {1};
    RefusingView lamp9;
    lamp9.refuse = {2};
    f.setObserver(&window);
    f.Shape1(5).setObserver(&lamp5);
    f.Shape1(9).setObserver(&lamp9);
    f.Form_Load();
    f.setObserver(nullptr);
    f.Shape1(5).setObserver(nullptr);
    f.Shape1(9).setObserver(nullptr);

    EXPECT_EQ(f.Width(), 13380);  // as stored
    EXPECT_EQ(f.Height(), program.height);
    EXPECT_TRUE(f.Visible());
    for (int number = 1; number <= 18; ++number)
        EXPECT_FALSE(f.player(number).visible()) << "player " << number;
    EXPECT_EQ(f.Shape1(5).Left(), 0);  // as stored
    EXPECT_EQ(f.Shape1(5).Top(), 3045);
    EXPECT_EQ(f.Shape1(9).Left(), 10900);
    EXPECT_EQ(f.Shape1(9).Top(), 0);
    for (int i : {0, 4, 6, 8, 10, 15}) {
        EXPECT_EQ(f.Shape1(i).Left(), 10250 + 650 * (i % 4)) << "lamp " << i;
        EXPECT_NE(f.Shape1(i).Top(), 0) << "lamp " << i;
    }
}

// The first half has no error trap: a refused caption ends start-up there, before the window is shown.
TEST_F(StartUpTest, AFailureInTheFirstHalfIsNotTrapped)
{
    form = std::make_unique<Form1>(engine, program);
    Form1& f = *form;
    RefusingView picker;
    picker.refuse = {2};  // font size, then caption
    f.Command21(3).setObserver(&picker);
    EXPECT_THROW(f.Form_Load(), std::runtime_error);
    f.Command21(3).setObserver(nullptr);
    EXPECT_EQ(f.PadSample(2), files.root() + "/S3.mp3");
    EXPECT_EQ(f.PadSample(3), "");
    EXPECT_FALSE(f.Visible());
}

}  // namespace
}  // namespace pad::test
