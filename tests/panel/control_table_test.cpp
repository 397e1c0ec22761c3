// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the window's controls (panel/control_table.h) against what reads it: the form's own controls,
// the handler files it names, the role accessors, and docs/controls.md, which a newcomer reads instead of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "panel/control_rows.h"
#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "tests/panel/test_program.h"

namespace pad {
namespace {

// A file that cannot be opened gives an empty string instead of an error. Both callers then fail
// on the content: the page differs from the expected text, and the handler's definition is not
// found.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// docs/controls.md as the list gives it; the test compares the file with this text.
std::string controlsPage()
{
    std::string page =
        "# The panel's controls\n\n"
        "Every control of the window `Form1`, in the order of its members. The names are fixed (they are the\n"
        "members of `Form1` and the names of the stored layout); the list in `panel/control_table.h` is their one\n"
        "source, and `tests/panel/control_table_test.cpp` keeps this page in step with it. Pads are numbered 1..16\n"
        "on the panel and indexed 0..15 in control arrays.\n\n"
        "| Control | Kind | Role | Handler | Handler file |\n"
        "|---|---|---|---|---|\n";
    // The page follows the order of the rows, so moving a row in the list changes the page too.
    for (const ControlRow& row : form1ControlRows()) {
        // A count above 0 marks a control array and is written as its index range: 16 gives
        // (0..15). A single control has no count and keeps its bare name.
        const std::string name = row.count > 0 ? std::string(row.name) + "(0.." + std::to_string(row.count - 1) + ")"
                                               : std::string(row.name);
        std::string role(row.role);
        // A bare bar would end the table cell, so each one gets a backslash. The search resumes at
        // + 2, past the backslash and the bar just written; from at + 1 it would find the same bar
        // again and never end. In a|b the bar at 1 becomes two characters and the search goes on
        // from 3.
        for (std::size_t at = role.find('|'); at != std::string::npos; at = role.find('|', at + 2))
            role.replace(at, 1, "\\|");
        page += "| `" + name + "` | " + std::string(row.kind) + " | " + role + " | " +
                (row.handler.empty() ? "none" : "`" + std::string(row.handler) + "`") + " | " +
                (row.handlerFile.empty() ? "" : "`" + std::string(row.handlerFile) + "`") + " |\n";
    }
    return page;
}

TEST(ControlTable, TheControlsPageIsInStepWithTheList)
{
    // The path is built from the source directory, so the test does not depend on the folder it is
    // run from.
    const std::filesystem::path page = std::filesystem::path(PAD_SOURCE_DIR) / "docs/controls.md";
    const std::string expected = controlsPage();
    const std::string actual = readFile(page);
    // The whole text is compared, so a changed space or a lost final newline in the page fails as
    // well.
    if (actual != expected) {
        const std::filesystem::path fresh = std::filesystem::temp_directory_path() / "controls.md.actual";
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the message sends anyone to it.
        std::ofstream(fresh) << expected;
        ADD_FAILURE() << page << " is not in step with panel/control_table.h; the page the list gives is in " << fresh
                      << " (copy it over the page after checking it)";
    }
}

TEST(ControlTable, EveryHandlerIsDefinedInTheFileItsRowNames)
{
    std::set<std::string> names;
    for (const ControlRow& row : form1ControlRows()) {
        SCOPED_TRACE(std::string(row.name));
        // The second part of the insert result is false when the name is already in the set. An
        // array has one row for all its elements, so a repeated name is a real duplicate.
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << "listed twice";
        EXPECT_EQ(row.handler.empty(), row.handlerFile.empty()) << "a handler comes with its file, and only then";
        EXPECT_FALSE(row.role.empty());
        // Without a handler there is no file to read and nothing to search for.
        if (row.handler.empty())
            continue;
        const std::string source = readFile(std::filesystem::path(PAD_SOURCE_DIR) / row.handlerFile);
        // This is a plain text search: the definition must stand on one line with exactly this
        // spacing. The opening bracket ends the name, so a longer name that merely begins with it
        // does not match.
        EXPECT_NE(source.find("void Form1::" + std::string(row.handler) + "("), std::string::npos)
            << row.handlerFile << " does not define " << row.handler;
    }
}

// The form takes the engine and the program by reference. Members are built in the order declared
// and destroyed in reverse, so the form must stay last.
struct ControlTableForm : ::testing::Test {
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
    Form1 form{engine, program};
};

// The window's controls and the list name the same ones: a control added to the form by hand, or a row whose
// control never reaches the window, shows here. The players are no toolkit controls and stay out of it.
TEST_F(ControlTableForm, TheWindowHoldsExactlyTheListedControls)
{
    // A multiset, because the elements of an array share one name: sixteen Option1 buttons must
    // appear sixteen times on both sides.
    std::multiset<std::string> onWindow;
    for (const Control* control : form.controls())
        onWindow.insert(control->Name());
    std::multiset<std::string> listed;
    for (const ControlRow& row : form1ControlRows()) {
        if (row.kind == "MediaPlayer")
            continue;
        // A single control's count of 0 still stands for one control, hence the maximum with 1; a
        // count of 16 adds the name sixteen times.
        for (int i = 0; i < std::max(row.count, 1); ++i)
            listed.insert(std::string(row.name));
    }
    EXPECT_EQ(onWindow, listed);
}

TEST_F(ControlTableForm, EachRoleReachesTheControlOfThatRole)
{
    struct Case {
        const Control& control;
        const char* name;
        // -1 is the index of a control that belongs to no array. For arrays both name and index
        // are needed, since the name alone would not tell one element from another.
        int index;
    };
    // clang-format off
    const Case cases[] = {
        {form.panMarker(), "Label2", -1},          {form.savingNotice(), "Label1", -1},
        {form.recordingClock(), "Label4", -1},     {form.panScale(), "Line2", -1},
        {form.minimiseButton(), "Command27", -1},  {form.powerButton(), "Command18", -1},
        {form.loopAllButton(), "Command17", -1},   {form.loopNoneButton(), "Command20", -1},
        {form.playAllButton(), "Command19", -1},   {form.volumeUpButton(), "Command23", -1},
        {form.volumeDownButton(), "Command24", -1}, {form.balanceLeftButton(), "Command25", -1},
        {form.balanceRightButton(), "Command26", -1}, {form.masterSlider(), "Slider1", -1},
        {form.padVolumeSlider(), "Slider2", -1},   {form.recordButton(), "rec", -1},
        {form.stopButton(), "stop", -1},           {form.padButton(6), "Command7", -1},
        {form.loopCheckBox(15), "Check16", -1},    {form.backgroundButton(1), "bCommand2", -1},
        {form.padSelector(3), "Option1", 3},       {form.samplePicker(12), "Command21", 12},
        {form.backgroundPicker(1), "Command22", 1}, {form.volumeBar(9), "Line1", 9},
        {form.panLamp(14), "Shape1", 14},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.control.Name(), c.name);
        EXPECT_EQ(c.control.Index(), c.index) << c.name;
    }
    // Player n plays pad n - 2; players 1 and 2 the background pads.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(&form.padPlayer(i), &form.player(i + 3)) << i;
    // Addresses are compared, so these must be the same objects and not merely equal ones. The
    // role accessors count from 0 and player() from 1: background index 1 is player 2.
    EXPECT_EQ(&form.backgroundPlayer(1), &form.WindowsMediaPlayer2);
    EXPECT_EQ(&form.player(18), &form.WindowsMediaPlayer18);
}

}  // namespace
}  // namespace pad
