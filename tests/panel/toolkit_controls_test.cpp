// SPDX-License-Identifier: GPL-3.0-or-later
// The control models: what is put reads back exactly, the option group's exclusion and its Click, control-array
// bounds, the check box toggle, the slider's range.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/check_box.h"
#include "platform/toolkit/command_button.h"
#include "platform/toolkit/control_array.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/line.h"
#include "platform/toolkit/option_button.h"
#include "platform/toolkit/shape.h"
#include "platform/toolkit/slider.h"
#include "platform/toolkit/toolkit_error.h"

namespace pad {
namespace {

// Counts notifications, as a view would.
struct CountingObserver : ControlObserver {
    int changes = 0;
    // Returning normally accepts the put. A view refuses one by throwing from here, as the
    // refusing views further down do.
    void modelChanged() override { ++changes; }
};

// The raw number is compared, so a system colour such as 0x8000000F must come back with its top
// bit set, not resolved into the red, green and blue it stands for on the desktop.
TEST(ControlReadBack, ColoursReadBackAsPutIncludingSystemColours)
{
    const std::vector<OleColor> colours = {0x80000007u, 0x8000000Fu, 0x80000012u, 0x00FF8080u,
                                           0x000000FFu, 0x00000000u, 0x00E0E0E0u, 0xFFFFFFFFu};
    // New controls are built for each colour, so a value left over from the previous pass can't
    // satisfy a check.
    for (OleColor c : colours) {
        CommandButton button;
        Label label;
        Shape shape;
        button.setBackColor(c);
        label.setForeColor(c);
        shape.setFillColor(c);
        shape.setBorderColor(c);
        EXPECT_EQ(button.BackColor(), c);
        EXPECT_EQ(label.ForeColor(), c);
        EXPECT_EQ(shape.FillColor(), c);
        EXPECT_EQ(shape.BorderColor(), c);
    }
}

TEST(ControlReadBack, TextsFontsAndPlacesReadBackAsPut)
{
    CommandButton button;
    button.setCaption("REC");
    button.setFont({"Courier New", 8.25f, false});
    // Put after the whole font, the size replaces only 8.25 with 6; the face name and the third
    // field must survive, which the comparison with a complete TextFont proves.
    button.setFontSize(6);
    EXPECT_EQ(button.Caption(), "REC");
    EXPECT_EQ(button.Font(), (TextFont{"Courier New", 6.0f, false}));

    Label label;
    label.setCaption("12 : 34");
    // 11640 + 10 * -100 = 10640, a whole number that a float holds exactly, so the equality check
    // below needs no tolerance.
    label.setLeft(11640 + 10 * -100);
    EXPECT_EQ(label.Caption(), "12 : 34");
    EXPECT_EQ(label.Left(), 10640.0f);

    // Single-precision coordinates come back bit for bit, fractions and negatives included.
    const std::vector<float> coordinates = {0.0f, 3500.0f, 2500.0f, 7320.5f, -15.25f, 1e-3f, 16777215.0f};
    // 16777215 is 2^24 - 1, near the end of the run in which a float holds every whole number. X2
    // gets the opposite sign, so for a nonzero value a mix-up of the two x ends would show.
    for (float v : coordinates) {
        Line line;
        line.setX1(v);
        line.setY1(v);
        line.setX2(-v);
        line.setY2(v);
        EXPECT_EQ(line.X1(), v);
        EXPECT_EQ(line.Y1(), v);
        EXPECT_EQ(line.X2(), -v);
        EXPECT_EQ(line.Y2(), v);
    }
}

// Notification follows the put, not a difference in value: the second empty caption changes
// nothing and still counts, which gives 2 captions + 1 left = 3. After the observer is set to
// null, puts still work and the count stays at 3.
TEST(ControlReadBack, EveryPutTellsTheView)
{
    CountingObserver view;
    Label label;
    label.setObserver(&view);
    label.setCaption("");
    label.setCaption("");
    label.setLeft(1);
    EXPECT_EQ(view.changes, 3);
    label.setObserver(nullptr);
    label.setCaption("x");
    EXPECT_EQ(view.changes, 3);
}

// A put that the view answers with an exception must do two things: let the exception through to
// the caller and leave the property as it was. Code that drops a failed step and carries on relies
// on both.
TEST(ControlReadBack, APutTheViewRefusesFailsAndKeepsTheOldValue)
{
    struct RefusingView : ControlObserver {
        void modelChanged() override { throw std::runtime_error("refused"); }
    } view;
    CommandButton button;
    // These values are put before the view is attached, so they are accepted and give the refused
    // puts something known to fall back to.
    button.setBackColor(0x000000FF);
    button.move(1, 2, 3, 4);
    button.setObserver(&view);
    EXPECT_THROW(button.setBackColor(0x00000000), std::runtime_error);
    // One move carries four values, so a refusal has to bring back left, top, width and height
    // together; a half-moved button would fail the vector comparison below.
    EXPECT_THROW(button.move(10, 20, 30, 40), std::runtime_error);
    EXPECT_THROW(button.setFontSize(6), std::runtime_error);
    button.setObserver(nullptr);
    EXPECT_EQ(button.BackColor(), 0x000000FFu);
    EXPECT_EQ((std::vector<float>{button.Left(), button.Top(), button.Width(), button.Height()}),
              (std::vector<float>{1, 2, 3, 4}));
    // No font was put before the refused size, so 8.25 is the size a new button starts with.
    EXPECT_EQ(button.Font().size, 8.25f);
}

// The view and the listeners are separate: adding listeners leaves observer() as it was, and only
// the view's refusal decides whether a put stands. Listeners hear of a put once the view has taken
// it, so the refused black never reaches them.
TEST(ControlReadBack, ListenersFollowThePutsTheViewTakesWithoutTakingItsPlace)
{
    struct ReadingListener : ControlObserver {
        explicit ReadingListener(const CommandButton& b) : button(b) {}
        // Reading the button here, instead of only counting, proves that the new colour is already
        // stored when a listener is told.
        void modelChanged() override { seen.push_back(button.BackColor()); }
        const CommandButton& button;
        std::vector<OleColor> seen;
    };
    struct RefusingView : ControlObserver {
        bool refuse = false;
        void modelChanged() override
        {
            if (refuse)
                throw std::runtime_error("refused");
        }
    } view;
    CommandButton button;
    ReadingListener first(button);
    ReadingListener second(button);
    button.setObserver(&view);
    button.addListener(&first);
    button.addListener(&second);
    EXPECT_EQ(button.observer(), &view);
    button.setBackColor(0x000000FF);
    view.refuse = true;
    EXPECT_THROW(button.setBackColor(0x00000000), std::runtime_error);
    view.refuse = false;
    // From here only the second listener is told. It ends with red, black, red, while the first
    // keeps the single red it saw before the refusal.
    button.removeListener(&first);
    button.setBackColor(0x00000000);
    button.setObserver(nullptr);
    button.setBackColor(0x000000FF);  // without a view, the listeners are still told
    EXPECT_EQ(first.seen, (std::vector<OleColor>{0x000000FF}));
    EXPECT_EQ(second.seen, (std::vector<OleColor>{0x000000FF, 0x00000000, 0x000000FF}));
}

// Sixteen option buttons with indices 0 to 15, made exclusive by a group that is separate from the
// array. The group knows only the buttons added to it, so SetUp must add them before a test relies
// on exclusion.
struct OptionFixture : ::testing::Test {
    ControlArray<OptionButton> options{"Option1", 16};
    OptionGroup group;
    std::vector<int> clicks;
    void SetUp() override
    {
        for (int i = 0; i < options.Count(); ++i)
            group.add(options(i));
        // One handler serves the whole array and learns from the index which button was selected;
        // the tests read the order of the clicks from this list.
        options.onClick = [this](std::int16_t index) { clicks.push_back(index); };
    }
    // Counts the selected buttons instead of stopping at the first, so two selected at once would
    // show up as 2.
    int selectedCount() const
    {
        int n = 0;
        for (int i = 0; i < options.Count(); ++i)
            n += options(i).Value() ? 1 : 0;
        return n;
    }
};

// A put of true from code raises Click just as a user's click does. The buttons that lose the
// selection raise none: three selections give exactly 0, 4, 15, though two buttons were switched
// off along the way.
TEST_F(OptionFixture, PuttingTrueSelectsOnlyThatButtonAndRaisesClickWithItsIndex)
{
    EXPECT_EQ(selectedCount(), 0);
    options(0).setValue(true);
    options(4).setValue(true);
    options(15).click();
    EXPECT_EQ(clicks, (std::vector<int>{0, 4, 15}));
    EXPECT_TRUE(options(15).Value());
    EXPECT_FALSE(options(0).Value());
    EXPECT_FALSE(options(4).Value());
    EXPECT_EQ(selectedCount(), 1);
}

// Click marks a change to selected, nothing else. Selecting button 3 again, by put or by click,
// and putting false on button 7 leave the list at one entry.
TEST_F(OptionFixture, TheSelectedButtonAgainAndFalsePutsRaiseNoClick)
{
    options(3).setValue(true);
    options(3).setValue(true);
    options(3).click();
    options(7).setValue(false);
    EXPECT_EQ(clicks, (std::vector<int>{3}));
    // False on the selected button clears it without choosing another, so a group can return to
    // having no selection.
    options(3).setValue(false);
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_EQ(clicks.size(), 1u);
}

// Click comes after the selection has changed, so a handler may look up the selected button
// itself. Raised any earlier, the loop would find nothing and leave seen at -1.
TEST_F(OptionFixture, TheClickHandlerSeesTheNewSelection)
{
    int seen = -1;
    options.onClick = [&](std::int16_t) {
        for (int i = 0; i < options.Count(); ++i)
            if (options(i).Value())
                seen = i;
    };
    options(9).setValue(true);
    EXPECT_EQ(seen, 9);
}

// The last valid index is Count - 1, here 15. The bad indices are the nearest on either side, -1
// and 16, and 32767, the largest a 16-bit index can hold; they must throw, not reach memory
// outside the array.
TEST(ControlArrayBounds, IndicesRunFromZeroToCountLessOne)
{
    ControlArray<Label> labels("Label3", 16);
    EXPECT_EQ(labels.Count(), 16);
    EXPECT_EQ(labels.UBound(), 15);
    for (int i = 0; i < 16; ++i) {
        // The elements share one name, so only Index tells them apart.
        EXPECT_EQ(labels(i).Index(), i);
        EXPECT_EQ(labels(i).Name(), "Label3");
    }
    for (int bad : {-1, 16, 32767})
        EXPECT_THROW(labels(bad), ToolkitError) << bad;
}

// The handler is assigned after the array has built its buttons and must still be found. The
// repeated 15 shows that a second click on the same button is passed on too, unlike with option
// buttons.
TEST(ControlArrayEvents, ButtonsRaiseTheArraysClickWithTheirIndex)
{
    ControlArray<CommandButton> pickers("Command21", 16);
    std::vector<int> clicks;
    pickers.onClick = [&](std::int16_t index) { clicks.push_back(index); };
    pickers(15).click();
    pickers(0).click();
    pickers(15).click();
    EXPECT_EQ(clicks, (std::vector<int>{15, 0, 15}));
}

// A click turns 0 into 1 and either other value into 0. The case of 2 matters because a flip by 1
// - value would give -1, which setValue refuses.
TEST(CheckBoxValue, AClickTogglesAndOnlyThreeValuesExist)
{
    struct Case {
        std::int16_t before, after;
    };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
        CheckBox box;
        box.setValue(c.before);
        box.click();
        EXPECT_EQ(box.Value(), c.after) << c.before;
    }
    CheckBox box;
    box.setValue(1);
    for (std::int16_t bad : {-1, 3, 255})
        EXPECT_THROW(box.setValue(bad), ToolkitError);
    EXPECT_EQ(box.Value(), 1);
}

// Both ends of the range are valid, and a put outside it throws instead of being clamped.
// Narrowing the range does clamp: the value 10 becomes 4 when the maximum drops to 4. A minimum
// above the maximum is refused.
TEST(SliderValue, StaysWithinMinAndMax)
{
    Slider slider;
    slider.setRange(0, 10);
    for (std::int32_t v : {0, 5, 10}) {
        slider.setValue(v);
        EXPECT_EQ(slider.Value(), v);
    }
    for (std::int32_t bad : {-1, 11, 1 << 30})
        EXPECT_THROW(slider.setValue(bad), ToolkitError);
    EXPECT_EQ(slider.Value(), 10);
    slider.setRange(0, 4);
    EXPECT_EQ(slider.Value(), 4);
    EXPECT_THROW(slider.setRange(5, 4), ToolkitError);
}

TEST(SliderValue, MouseUpPassesItsArgumentsAndReadsTheCurrentValue)
{
    Slider slider;
    slider.setRange(0, 10);
    // -1 lies outside the range 0 to 10, so it can't be mistaken for a value read from the slider.
    std::int32_t seen = -1;
    std::int16_t button = 0;
    slider.onMouseUp = [&](std::int16_t b, std::int16_t, float, float) {
        seen = slider.Value();
        button = b;
    };
    slider.setValue(3);
    EXPECT_EQ(seen, -1);  // a put alone raises nothing
    slider.mouseUp(2, 0, 10, 20);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(button, 2);
}

}  // namespace
}  // namespace pad
