// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told of each control, as Form1 builds it: every control that gets a view of its own has
// a name of its own, and only the pads and the background pads report a playing state, the one their colour shows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "tests/panel/test_program.h"

namespace pad {
namespace {

struct ScreenReaderNames : ::testing::Test {
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
    Form1 form{engine, program};
};

bool hasView(const Control* control)
{
    return dynamic_cast<const CommandButton*>(control) || dynamic_cast<const CheckBox*>(control) ||
           dynamic_cast<const OptionButton*>(control) || dynamic_cast<const Slider*>(control);
}

TEST_F(ScreenReaderNames, EveryControlWithAViewHasANameOfItsOwn)
{
    std::map<std::string, std::string> owner;
    for (const Control* control : form.controls()) {
        if (!hasView(control))
            continue;
        const std::string id = control->Name() + "(" + std::to_string(control->Index()) + ")";
        EXPECT_FALSE(control->AccessibleName().empty()) << id << " has no name";
        const auto [place, added] = owner.emplace(control->AccessibleName(), id);
        EXPECT_TRUE(added) << id << " and " << place->second << " are both \"" << control->AccessibleName() << "\"";
    }
}

TEST_F(ScreenReaderNames, EachPadsControlsCarryItsNumber)
{
    for (int i = 0; i < 16; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(form.padButton(i).AccessibleName(), "Pad " + n);
        EXPECT_EQ(form.loopCheckBox(i).AccessibleName(), "Pad " + n + " loop");
        EXPECT_EQ(form.padSelector(i).AccessibleName(), "Select pad " + n);
        EXPECT_EQ(form.samplePicker(i).AccessibleName(), "Sample for pad " + n);
        // The description is left to the tooltip, which names the pad's key and note.
        EXPECT_EQ(form.padButton(i).AccessibleDescription(), "");
    }
    EXPECT_EQ(form.recordButton().AccessibleName(), "Record");
    EXPECT_EQ(form.masterSlider().AccessibleName(), "Master volume");
}

TEST_F(ScreenReaderNames, OnlyThePlayedButtonsAreOnAndOnlyWhileTheyPlay)
{
    form.Form_Load();
    for (const Control* control : form.controls()) {
        const auto* button = dynamic_cast<const CommandButton*>(control);
        if (!button)
            continue;
        bool played = false;
        for (int i = 0; i < 16; ++i)
            played = played || button == &form.padButton(i);
        for (int k = 0; k < 2; ++k)
            played = played || button == &form.backgroundButton(k);
        EXPECT_EQ(button->onColour().has_value(), played) << button->Name();
        EXPECT_FALSE(button->isOn()) << button->Name() << " is on before anything was pressed";
    }
    form.padButton(4).click();
    form.backgroundButton(1).click();
    EXPECT_TRUE(form.padButton(4).isOn());
    EXPECT_TRUE(form.backgroundButton(1).isOn());
    EXPECT_FALSE(form.padButton(5).isOn());
    form.padButton(4).click();
    form.backgroundButton(1).click();
    EXPECT_FALSE(form.padButton(4).isOn());
    EXPECT_FALSE(form.backgroundButton(1).isOn());
}

}  // namespace
}  // namespace pad
