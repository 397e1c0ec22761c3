// SPDX-License-Identifier: GPL-3.0-or-later
// Where the mix display's bars, marker and lamps stand after edits and after a change of selection.
#include "tests/pads/pads_fixture.h"

namespace pad::test {
namespace {

using MixDisplayTest = PadsTest;

// Bar tops and lamp places of all sixteen pads at one moment. The marker, Label2, is not held
// here, so tests check it on its own.
struct Snapshot {
    float barTop[16];
    float lampLeft[16];
    float lampTop[16];
};

Snapshot snapshot(Form1& f)
{
    Snapshot s{};
    for (int i = 0; i < 16; ++i) {
        s.barTop[i] = f.Line1(i).Y1();
        s.lampLeft[i] = f.Shape1(i).Left();
        s.lampTop[i] = f.Shape1(i).Top();
    }
    return s;
}

// Checks every pad but the edited one against an earlier snapshot; an index that matches no pad,
// such as -1, exempts none.
void expectUnchangedBut(const Snapshot& before, Form1& f, int edited)
{
    for (int i = 0; i < 16; ++i) {
        if (i == edited)
            continue;
        EXPECT_EQ(f.Line1(i).Y1(), before.barTop[i]) << "bar " << i;
        EXPECT_EQ(f.Shape1(i).Left(), before.lampLeft[i]) << "lamp " << i;
    }
    // The edited pad is included here: a balance edit moves its lamp sideways only, so even its
    // top must stay.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.Shape1(i).Top(), before.lampTop[i]) << "lamp " << i;
}

TEST_F(MixDisplayTest, TheVolumeBarReachesUpFromItsFixedBottom)
{
    Form1& f = load();
    f.Option1(15).click();
    f.PadVolume(15) = 99;
    // Taken after the volume is written directly, so the comparison covers the button click alone.
    const Snapshot before = snapshot(f);
    f.Command23.click();
    EXPECT_EQ(f.Line1(15).X1(), 8400);
    EXPECT_EQ(f.Line1(15).X2(), 8400);
    // One step takes 99 to 100, and each unit of volume is 10 high: 3500 - 10 * 100 = 2500.
    EXPECT_EQ(f.Line1(15).Y1(), 2500);
    EXPECT_EQ(f.Line1(15).Y2(), 3500);
    expectUnchangedBut(before, f, 15);

    f.Slider2.setValue(10);
    f.Slider2.mouseUp(1, 0, 0, 0);
    // Position 10 is volume 0, so the bar shrinks to no height and its top meets its bottom.
    EXPECT_EQ(f.Line1(15).Y1(), 3500);
    EXPECT_EQ(f.Line1(15).Y2(), 3500);

    // The top follows whatever bottom the line has.
    f.Line1(15).setY2(4000);
    f.Command23.click();
    // The volume goes from 0 to 1, hence 4000 - 10.
    EXPECT_EQ(f.Line1(15).Y1(), 3990);
}

// Marker and lamp places at the ends and the middle of the balance, for a pad of each column.
TEST_F(MixDisplayTest, TheMarkerAndTheSelectedLampFollowTheBalance)
{
    Form1& f = load();
    const struct {
        int index;
        int balance;
        // 11640 + 10 * balance, whichever pad is selected: balance 30 gives 11940.
        float marker;
        // The column's middle plus 2 * balance, with columns 650 apart from 10250. Index 13 is in
        // the second column: 10900 + 2 * 30 = 10960.
        float lampLeft;
        float lampTop;
    } cases[] = {
        {0, -100, 10640, 10050, 2870}, {0, 0, 11640, 10250, 2870},     {0, 100, 12640, 10450, 2870},
        {5, -100, 10640, 10700, 3045}, {5, 100, 12640, 11100, 3045},   {10, -100, 10640, 11350, 3215},
        {10, 100, 12640, 11750, 3215}, {15, -100, 10640, 12000, 3385}, {15, 100, 12640, 12400, 3385},
        {13, 30, 11940, 10960, 3385},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("pad index " + std::to_string(c.index) + ", balance " + std::to_string(c.balance));
        f.Option1(c.index).click();
        // Step there from the other side, so that the last click moves something.
        f.PadBalance(c.index) = static_cast<std::int16_t>(c.balance <= 0 ? c.balance + 10 : c.balance - 10);
        const Snapshot before = snapshot(f);
        (c.balance <= 0 ? f.Command25 : f.Command26).click();
        EXPECT_EQ(f.PadBalance(c.index), c.balance);
        EXPECT_EQ(f.Label2.Left(), c.marker);
        EXPECT_EQ(f.Label2.Top(), 7200);
        EXPECT_EQ(f.Shape1(c.index).Left(), c.lampLeft);
        EXPECT_EQ(f.Shape1(c.index).Top(), c.lampTop);
        expectUnchangedBut(before, f, c.index);
    }
}

TEST_F(MixDisplayTest, ChoosingAPadMovesOnlyTheMarker)
{
    Form1& f = load();
    f.Option1(6).click();
    for (int step = 0; step < 3; ++step)
        f.Command26.click();  // pad 7: 30
    f.Option1(1).click();
    EXPECT_EQ(f.Label2.Left(), 11640);
    // Pad index 6 already has its balance of 30, so from here on only the choice of a pad could
    // move a bar or lamp.
    const Snapshot before = snapshot(f);
    f.Option1(6).click();
    EXPECT_EQ(f.Label2.Left(), 11940);
    expectUnchangedBut(before, f, -1);
    // The lamp still stands where the three balance steps put it, 2 * 30 right of its column's
    // middle.
    EXPECT_EQ(f.Shape1(6).Left(), 11550 + 60);
}

}  // namespace
}  // namespace pad::test
