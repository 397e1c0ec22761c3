// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 as it is created: every control's stored values as the layout lists them, the Label3 order, the stacking
// order, the hidden components, and the wiring of every handled event.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "panel/form1.h"
#include "panel/stored_layout.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "tests/panel/test_program.h"

namespace pad {
namespace {

// The form is only constructed; Form_Load is not called. The tests therefore see the stored
// values, several of which start-up overwrites later, such as the picker captions and the places
// of the bars and lamps. The form refers to the engine and the program, so it is declared after
// them.
struct Form1Fixture : ::testing::Test {
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
    Form1 form{engine, program};

    // Position of a control in the stacking order, 0 = topmost.
    long stackPlace(const Control& c) const
    {
        // Controls are found by address, since array elements share a name. A control that is not
        // in the list gets the list's size, which places it below all the others.
        const auto& all = form.controls();
        return std::find(all.begin(), all.end(), &c) - all.begin();
    }
};

// Left edges of the four pad columns and top edges of the four rows. The columns are not evenly
// spaced (steps of 960, 1080 and 960), so they cannot be computed from one step; the rows are, at
// 1080.
constexpr float ColumnLeft[] = {5040, 6000, 7080, 8040};
constexpr float RowTop[] = {5160, 6240, 7320, 8400};

TEST(StoredLayout, HoldsTheHundredAndThirtyThreeVisibleControlsOfTheFamilies)
{
    // The families and their sizes as the layout lists them; together 133.
    const std::vector<std::pair<std::string, int>> families = {
        {"Command1..16", 16}, {"Check1..16", 16},  {"Label3", 16},  {"Option1", 16},
        {"Command21", 16},    {"Command22", 2},    {"bCommand", 2}, {"Command17/20/19", 3},
        {"Command23..26", 4}, {"Slider", 2},       {"rec/stop", 2}, {"Command27/18", 2},
        {"Label1/4", 2},      {"Label2/Line2", 2}, {"Line1", 16},   {"Shape1", 16}};
    // The table is added up and checked against 133 first, so a slip in the table itself shows
    // apart from a wrong count in the layout.
    int total = 0;
    for (const auto& family : families)
        total += family.second;
    EXPECT_EQ(total, 133);
    EXPECT_EQ(static_cast<int>(storedControls().size()), total);

    // The key is name and index together, because the elements of an array differ only in their
    // index.
    std::vector<std::pair<std::string, int>> seen;
    for (const StoredControl& c : storedControls())
        seen.emplace_back(std::string(c.name), c.index);
    // adjacent_find compares neighbours only, so equal entries must be sorted next to each other
    // first.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a control is listed twice";
}

TEST_F(Form1Fixture, PadGridElementsStandAtTheirColumnsAndRows)
{
    // Pads fill the grid row by row. Pad 7 gives r = 1 and c = 2, so its button stands at 7080,
    // 6240, its check box at 7800, 6000 and its option button at 7080, 6840.
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("pad " + std::to_string(n));
        const int r = (n - 1) / 4;
        const int c = (n - 1) % 4;
        const float L = ColumnLeft[c];
        const float T = RowTop[r];
        const CommandButton& pad = form.padButton(n - 1);
        EXPECT_EQ(pad.Name(), "Command" + std::to_string(n));
        // The extra brackets around each vector are needed: the preprocessor does not treat braces
        // as grouping and would split the macro's arguments at the commas inside them. Comparing
        // floats exactly is sound here, as whole numbers of this size are held without rounding.
        EXPECT_EQ((std::vector<float>{pad.Left(), pad.Top(), pad.Width(), pad.Height()}),
                  (std::vector<float>{L, T, 855, 855}));
        EXPECT_EQ(pad.Style(), ButtonStyle::Graphical);
        EXPECT_EQ(pad.Caption(), "");
        EXPECT_EQ(pad.BackColor(), 0x80000007u);
        EXPECT_EQ(pad.Font(), (TextFont{"MS Sans Serif", 8.25f, false}));

        const CheckBox& check = form.loopCheckBox(n - 1);
        EXPECT_EQ(check.Name(), "Check" + std::to_string(n));
        EXPECT_EQ((std::vector<float>{check.Left(), check.Top(), check.Width(), check.Height()}),
                  (std::vector<float>{L + 720, T - 240, 255, 255}));
        EXPECT_EQ(check.Caption(), "");
        EXPECT_EQ(check.BackColor(), 0x00000000u);
        EXPECT_EQ(check.Value(), 0);
        EXPECT_EQ(check.Font(), (TextFont{"MS Sans Serif", 8.25f, false}));

        const OptionButton& option = form.Option1(n - 1);
        EXPECT_EQ((std::vector<float>{option.Left(), option.Top(), option.Width(), option.Height()}),
                  (std::vector<float>{L, T + 600, 255, 210}));
        EXPECT_EQ(option.Caption(), "Option1");
        // Only pad 1's option button is stored with a background of its own; the other fifteen
        // share the colour of the pads.
        EXPECT_EQ(option.BackColor(), n == 1 ? 0x00000000u : 0x80000007u);
        // No pad is selected in the stored layout, not even pad 1. Start-up makes that selection.
        EXPECT_FALSE(option.Value());
        EXPECT_EQ(option.Font(), (TextFont{"Arial", 8.25f, false}));

        // Above the pad wherever they overlap.
        EXPECT_LT(stackPlace(option), stackPlace(pad));
        // The check box covers just a corner of its pad. It reaches from L + 720 to L + 975 and
        // from T - 240 to T + 15, while the pad spans L to L + 855 from T down, which leaves a
        // shared strip 135 wide and 15 high.
        EXPECT_LT(stackPlace(check), stackPlace(pad));
    }
}

TEST_F(Form1Fixture, Label3IndicesFollowTheStoredOrderAndEachStandsOverItsPad)
{
    // The pad number for each index of Label3. Indices 4 to 9 do not follow the index + 1 rule of
    // the other pad arrays: Label3(4) belongs to pad 10 and Label3(8) to pad 5. Code that wants
    // the label of a given pad has to go through such a table.
    const int padOfIndex[16] = {1, 2, 3, 4, 10, 8, 6, 7, 5, 9, 11, 12, 13, 14, 15, 16};
    for (int k = 0; k < 16; ++k) {
        const int n = padOfIndex[k];
        const Label& label = form.Label3(k);
        SCOPED_TRACE("Label3(" + std::to_string(k) + ")");
        // Caption and position are checked against the same pad number, so a label that names one
        // pad but stands over another fails.
        EXPECT_EQ(label.Caption(), "Pad " + std::to_string(n) + " loop");
        EXPECT_EQ(label.Left(), form.padButton(n - 1).Left());
        EXPECT_EQ(label.Top(), form.padButton(n - 1).Top() - 240);
        EXPECT_EQ(label.Width(), 735);
        EXPECT_EQ(label.Height(), 135);
        EXPECT_EQ(label.BackColor(), 0x00000000u);
        EXPECT_EQ(label.ForeColor(), 0x008080FFu);
        EXPECT_EQ(label.Font(), (TextFont{"MS Serif", 6.0f, false}));
    }
}

TEST_F(Form1Fixture, SamplePickersFormAFourByFourGrid)
{
    // Index 6 is column 2 of row 1: left 9480 + 960 = 10440, top 4800 + 360 = 5160.
    for (int i = 0; i < 16; ++i) {
        const CommandButton& b = form.Command21(i);
        EXPECT_EQ(b.Left(), 9480 + 480 * (i % 4)) << i;
        EXPECT_EQ(b.Top(), 4800 + 360 * (i / 4)) << i;
        EXPECT_EQ(b.Width(), 375);
        EXPECT_EQ(b.Height(), 210);
        EXPECT_EQ(b.Style(), ButtonStyle::Standard);
        // The stored caption is just the array's name. Start-up replaces it with the pad number,
        // so this holds only before Form_Load.
        EXPECT_EQ(b.Caption(), "Command21");
        // Two pickers are stored with smaller type than the rest, index 0 at 6 and index 13 at
        // 6.75. Start-up evens this out by setting all sixteen to 6.
        const float size = i == 0 ? 6.0f : i == 13 ? 6.75f : 8.25f;
        EXPECT_EQ(b.Font(), (TextFont{"Courier New", size, false})) << i;
    }
}

TEST_F(Form1Fixture, TheOtherButtonsCarryTheirStoredValues)
{
    const TextFont ss{"MS Sans Serif", 8.25f, false};
    const TextFont cn{"Courier New", 8.25f, false};
    const TextFont wf{"Arial", 8.25f, false};
    const OleColor face = 0x8000000F;
    const ButtonStyle G = ButtonStyle::Graphical;
    const ButtonStyle S = ButtonStyle::Standard;
    // The button is held by reference, so the checks read the form's own control. The rows below
    // are filled by position and must keep the order of these members.
    struct Row {
        const CommandButton& b;
        std::string caption;
        float left, top, width, height;
        ButtonStyle style;
        OleColor back;
        TextFont font;
    };
    const Row rows[] = {
        {form.bCommand1, "", 2760, 4560, 375, 195, G, face, ss},
        {form.bCommand2, "", 3720, 4560, 375, 195, G, face, ss},
        {form.Command17, "", 9480, 6240, 375, 210, S, face, cn},
        {form.Command20, "", 10200, 6240, 375, 210, S, face, cn},
        {form.Command19, "SYN", 10800, 6240, 495, 255, G, 0x00E0E0E0, ss},
        {form.Command22(0), "1", 11880, 6360, 255, 210, S, face, cn},
        {form.Command22(1), "2", 12240, 6360, 255, 210, S, face, cn},
        {form.Command23, "^", 9720, 7080, 375, 255, S, face, cn},
        {form.Command24, "v", 9720, 7440, 375, 255, S, face, wf},
        {form.Command25, "<", 9480, 7080, 255, 615, S, face, wf},
        {form.Command26, ">", 10080, 7080, 255, 615, S, face, wf},
        {form.rec, "", 9600, 8880, 495, 375, G, 0x000000FF, ss},
        {form.stop, "", 12240, 8880, 495, 375, G, 0x00000000, ss},
        {form.Command27, "", 12480, 2160, 375, 165, G, 0x00000000, wf},
        {form.Command18, "I/O", 3000, 9000, 735, 375, S, face, {"Courier", 9.75f, true}},
    };
    for (const Row& r : rows) {
        // The index is added to the trace for array elements only, which tells Command22(0) from
        // Command22(1); a single control reports a negative index.
        SCOPED_TRACE(r.b.Name() + (r.b.Index() >= 0 ? "(" + std::to_string(r.b.Index()) + ")" : ""));
        EXPECT_EQ(r.b.Caption(), r.caption);
        EXPECT_EQ((std::vector<float>{r.b.Left(), r.b.Top(), r.b.Width(), r.b.Height()}),
                  (std::vector<float>{r.left, r.top, r.width, r.height}));
        EXPECT_EQ(r.b.Style(), r.style);
        EXPECT_EQ(r.b.BackColor(), r.back);
        EXPECT_EQ(r.b.Font(), r.font);
    }
}

TEST_F(Form1Fixture, LabelsLinesAndShapesCarryTheirStoredValues)
{
    struct LabelRow {
        const Label& l;
        std::string caption;
        float left, top, width, height;
        OleColor back, fore;
        TextFont font;
    };
    const LabelRow labels[] = {
        {form.Label1, "", 4800, 3840, 1575, 255, 0x00000000, 0x000000FF, {"Arial", 8.25f, false}},
        {form.Label4, "", 7440, 3840, 1935, 255, 0x00000000, 0x00C0C0C0, {"Courier New", 8.25f, false}},
        {form.Label2, " ", 11640, 7200, 135, 255, 0x00808080, 0x00000000, {"Arial", 8.25f, true}},
    };
    for (const LabelRow& r : labels) {
        SCOPED_TRACE(r.l.Name());
        EXPECT_EQ(r.l.Caption(), r.caption);
        EXPECT_EQ((std::vector<float>{r.l.Left(), r.l.Top(), r.l.Width(), r.l.Height()}),
                  (std::vector<float>{r.left, r.top, r.width, r.height}));
        EXPECT_EQ(r.l.BackColor(), r.back);
        EXPECT_EQ(r.l.ForeColor(), r.fore);
        EXPECT_EQ(r.l.Font(), r.font);
        EXPECT_EQ(r.l.BackStyle(), Label::Opaque);
    }
    // A line is described by its two end points, in the order X1, Y1, X2, Y2, and not by a width
    // and height as the other controls are. Line2 thus runs level from 10680 to 12720 at 7320.
    auto ends = [](const Line& l) { return std::vector<float>{l.X1(), l.Y1(), l.X2(), l.Y2()}; };
    EXPECT_EQ(ends(form.Line2), (std::vector<float>{10680, 7320, 12720, 7320}));
    EXPECT_EQ(form.Line2.BorderWidth(), 1);
    EXPECT_EQ(form.Line2.BorderColor(), 0x80000008u);
    for (int i = 0; i < 16; ++i) {
        const Line& bar = form.Line1(i);
        // Bar 0 alone is stored where start-up wants it. The others lie on top of each other at
        // the origin, bars 3 and 4 being 600 long and the rest 500, until start-up sets them 200
        // apart and 500 long.
        const std::vector<float> expected = i == 0             ? std::vector<float>{5400, 3000, 5400, 3500}
                                            : i == 3 || i == 4 ? std::vector<float>{0, 0, 0, 600}
                                                               : std::vector<float>{0, 0, 0, 500};
        EXPECT_EQ(ends(bar), expected) << i;
        EXPECT_EQ(bar.BorderColor(), 0x000000FFu);
        EXPECT_EQ(bar.BorderWidth(), 2);

        const Shape& lamp = form.Shape1(i);
        // Lamp 0 is the only one stored with a place, and even that is not final: start-up moves
        // its top from 2880 to 2870 and spreads the other fifteen out from the origin.
        EXPECT_EQ(lamp.Left(), i == 0 ? 10250 : 0) << i;
        EXPECT_EQ(lamp.Top(), i == 0 ? 2880 : 0) << i;
        EXPECT_EQ(lamp.Width(), 45);
        EXPECT_EQ(lamp.Height(), 105);
        EXPECT_EQ(lamp.Kind(), Shape::Rectangle);
        EXPECT_EQ(lamp.BackStyle(), Shape::Opaque);
        EXPECT_EQ(lamp.BackColor(), 0x0000FF00u);
        EXPECT_EQ(lamp.FillColor(), 0x0000FF00u);
        EXPECT_EQ(lamp.BorderColor(), 0x0000FF00u);
    }
    // The marker lies across the scale: it covers 7200 to 7455 from top to bottom, and the line
    // runs at 7320. Stacked the other way round, the line would be drawn over the marker.
    EXPECT_LT(stackPlace(form.Label2), stackPlace(form.Line2));
}

TEST_F(Form1Fixture, SlidersAreVerticalFromZeroToTenWithTheirStoredThumbs)
{
    struct Row {
        const Slider& s;
        float left;
        std::int32_t value, largeChange;
    };
    // The sliders differ in left edge, value and large change; everything else is checked against
    // one shared value. The temporary rows live as long as the loop and only refer to the form's
    // sliders.
    for (const Row& r : {Row{form.Slider1, 2760, 0, 5}, Row{form.Slider2, 3600, 10, 1}}) {
        SCOPED_TRACE(r.s.Name());
        EXPECT_EQ((std::vector<float>{r.s.Left(), r.s.Top(), r.s.Width(), r.s.Height()}),
                  (std::vector<float>{r.left, 6000, 555, 2295}));
        EXPECT_EQ(r.s.orientation(), Slider::Orientation::Vertical);
        EXPECT_EQ(r.s.Min(), 0);
        EXPECT_EQ(r.s.Max(), 10);
        EXPECT_EQ(r.s.Value(), r.value);
        EXPECT_EQ(r.s.SmallChange(), 1);
        EXPECT_EQ(r.s.LargeChange(), r.largeChange);
        EXPECT_EQ(r.s.tickStyle(), Slider::TickStyle::Both);
        EXPECT_EQ(r.s.TickFrequency(), 1);
        EXPECT_FALSE(r.s.SelectRange());
    }
}

TEST_F(Form1Fixture, TheWindowIsCreatedHiddenWithItsStoredLook)
{
    // Creating the form does not show it. The window appears during Form_Load, once the pad bank
    // is filled.
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.Caption(), "       ");
    EXPECT_EQ(form.BackColor(), 0x00FF8080u);
    EXPECT_EQ(form.BorderStyle(), 0);
    EXPECT_FALSE(form.MaxButton());
    EXPECT_FALSE(form.MinButton());
    EXPECT_EQ(form.Width(), 13380);
    // This height lasts only until start-up, which takes the window's height from the program
    // instead; the width keeps its stored value.
    EXPECT_EQ(form.Height(), 10020);
    EXPECT_EQ(form.StartUpPosition(), 3);
    EXPECT_EQ(form.Font(), (TextFont{"Arial", 8.25f, false}));
    EXPECT_EQ(form.Picture(), "/opt/pads/panel.jpg");
    EXPECT_EQ(form.Icon(), "/opt/pads/icon.png");
}

TEST_F(Form1Fixture, PlayersDialogAndTimerCarryTheirStoredSettings)
{
    // Players are numbered from 1, unlike the control arrays: 1 and 2 serve the background pads, 3
    // to 18 the sixteen pads.
    for (int n = 1; n <= 18; ++n) {
        const MediaPlayer& p = form.player(n);
        EXPECT_EQ(p.URL(), "") << n;
        EXPECT_EQ(p.settings.volume(), 50);
        EXPECT_EQ(p.settings.balance(), 0);
        EXPECT_FALSE(p.settings.getMode("loop"));
        EXPECT_TRUE(p.settings.autoStart());
        EXPECT_FALSE(p.settings.enableErrorDialogs());
    }
    // The two ends of the range fix the offset: pad index 0 is player 3 and index 15 is player 18.
    EXPECT_EQ(&form.padPlayer(0), &form.WindowsMediaPlayer3);
    EXPECT_EQ(&form.padPlayer(15), &form.WindowsMediaPlayer18);
    EXPECT_EQ(&form.backgroundPlayer(1), &form.WindowsMediaPlayer2);
    EXPECT_EQ(storedPlayers().size(), 18u);

    EXPECT_EQ(form.CommonDialog1.DialogTitle(), "");
    EXPECT_EQ(form.CommonDialog1.FileName(), "");
    EXPECT_EQ(form.CommonDialog1.Filter(), "");
    EXPECT_EQ(form.CommonDialog1.InitDir(), "");
    EXPECT_EQ(form.CommonDialog1.MaxFileSize(), 260);
    // With this off, a cancel raises no error, so the sample pickers learn of it from an empty
    // file name.
    EXPECT_FALSE(form.CommonDialog1.CancelError());
    EXPECT_EQ(form.Timer1.Interval(), 1000);
    // The timer is enabled from creation on; no start-up step is needed to switch it on.
    EXPECT_TRUE(form.Timer1.Enabled());
}

TEST_F(Form1Fixture, StackingOrderRunsFromTheMinimiseButtonDownToPadOne)
{
    // A selection from the whole stack, topmost first. Controls that are not named here may stand
    // between any two neighbours.
    const Control* expectedOrder[] = {
        &form.Command27, &form.Option1(15),  &form.Option1(0),    &form.Command26,    &form.Command23, &form.Slider2,
        &form.Slider1,   &form.Command22(1), &form.Command21(15), &form.Command21(0), &form.Command20, &form.Command17,
        &form.Command19, &form.Check1,       &form.rec,           &form.stop,         &form.Command18, &form.Command16,
        &form.Command2,  &form.bCommand2,    &form.bCommand1,     &form.Command1};
    // Comparing neighbours is enough: if each stands above the next, the whole sequence is in
    // order. The loop begins at 1 because it looks back at k - 1.
    for (std::size_t k = 1; k < std::size(expectedOrder); ++k)
        EXPECT_LT(stackPlace(*expectedOrder[k - 1]), stackPlace(*expectedOrder[k])) << k;
    // The loop proves relative order only; this pins the minimise button to the very top.
    EXPECT_EQ(stackPlace(form.Command27), 0);
}

// Checks that a handler is attached to each event, not what it does. An event left unwired would
// otherwise go unnoticed, as a click on it would simply do nothing.
TEST_F(Form1Fixture, EveryHandledEventIsWired)
{
    std::vector<const CommandButton*> clicked = {&form.bCommand1, &form.bCommand2, &form.Command17, &form.Command19,
                                                 &form.Command20, &form.Command23, &form.Command24, &form.Command25,
                                                 &form.Command26, &form.rec,       &form.stop,      &form.Command27,
                                                 &form.Command18};
    // For the pads and the pickers this looks at the handler on each single button, so one element
    // left out of the wiring is found by its name.
    for (int i = 0; i < 16; ++i) {
        clicked.push_back(&form.padButton(i));
        clicked.push_back(&form.Command21(i));
    }
    clicked.push_back(&form.Command22(0));
    clicked.push_back(&form.Command22(1));
    for (const CommandButton* b : clicked)
        EXPECT_TRUE(static_cast<bool>(b->onClick)) << b->Name();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(static_cast<bool>(form.Option1(i).onClick)) << i;
    // The three arrays carry a handler of their own besides those of their elements. Both levels
    // are checked, since finding one set says nothing about the other.
    EXPECT_TRUE(static_cast<bool>(form.Option1.onClick));
    EXPECT_TRUE(static_cast<bool>(form.Command21.onClick));
    EXPECT_TRUE(static_cast<bool>(form.Command22.onClick));
    // The sliders are handled when the mouse button is released, so it is that event which has to
    // be wired.
    EXPECT_TRUE(static_cast<bool>(form.Slider1.onMouseUp));
    EXPECT_TRUE(static_cast<bool>(form.Slider2.onMouseUp));
    EXPECT_TRUE(static_cast<bool>(form.Timer1.onTimer));
}

}  // namespace
}  // namespace pad
