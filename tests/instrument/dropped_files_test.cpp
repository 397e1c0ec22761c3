// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the panel: one file on a pad, a background pad or a picker is kept for that pad as a file
// chosen in the picker's dialog is; nothing else is taken, and nothing but an existing file is kept.
#include <filesystem>

#include "tests/instrument/instrument_fixture.h"

namespace pad::test {
namespace {

using DroppedFilesTest = InstrumentTest;

// Asks only takesDrop(), the answer given while the pointer is still dragging; no file is dropped
// here, so the pads keep their samples throughout.
TEST_F(DroppedFilesTest, OneExistingFileIsTakenOnPadsBackgroundPadsAndPickersOnly)
{
    const std::string a = files.path("a.wav");
    // Written to disk like the first, so that the pair is refused for being two files and not
    // because one is missing.
    const std::string b = files.path("b.wav");
    writeTone(a, 300.0, 0.1);
    writeTone(b, 400.0, 0.1);
    // Stays empty: a folder holding a sound file would be taken as a kit on these same targets.
    const std::string folder = files.path("a folder");
    std::filesystem::create_directory(folder);
    Form1& f = load();
    using Paths = std::vector<std::string>;
    // The casts give the list one element type, since the controls are of different classes and a
    // braced list of mixed pointers would not compile.
    for (const Control* target :
         {static_cast<const Control*>(&f.Command1), static_cast<const Control*>(&f.Command16),
          static_cast<const Control*>(&f.Command21(9)), static_cast<const Control*>(&f.bCommand2),
          static_cast<const Control*>(&f.Command22(0))}) {
        EXPECT_TRUE(instrument().takesDrop({target}, Paths{a})) << target->Name();
        // The pointer says no before the drop to what would change nothing.
        for (const Paths& refused : {Paths{a, b}, Paths{}, Paths{files.path("gone.wav")}, Paths{folder}})
            EXPECT_FALSE(instrument().takesDrop({target}, refused)) << target->Name() << " " << refused.size();
    }
    for (const Control* target : {static_cast<const Control*>(&f.Command17), static_cast<const Control*>(&f.Slider1),
                                  static_cast<const Control*>(&f.Check1), static_cast<const Control*>(&f.Option1(0)),
                                  static_cast<const Control*>(&f.rec), static_cast<const Control*>(&f.Label1)})
        EXPECT_FALSE(instrument().takesDrop({target}, Paths{a})) << target->Name();
    // No control under the pointer and no position given: a single file needs a pad or picker to
    // go to.
    EXPECT_FALSE(instrument().takesDrop({}, Paths{a}));
}

TEST_F(DroppedFilesTest, AnExistingFileIsKeptForTheTargetsPadAndAnythingElseChangesNothing)
{
    const std::string sound = files.path("snare one.wav");
    writeTone(sound, 300.0, 0.1);
    const std::string folder = files.path("a folder");
    std::filesystem::create_directory(folder);
    Form1& f = load();
    // Copies made before the first drop, for comparing the pads that no case below targets (the
    // cases write indices 2, 7 and 13).
    std::vector<std::string> padsBefore;
    for (int i = 0; i < 16; ++i)
        padsBefore.push_back(f.PadSample(i));

    // Both members are references into the form, so reading kept after a drop shows what the form
    // holds by then.
    struct Case {
        const Control& target;
        std::string& kept;
    };
    // Control arrays count from 0 and numbered buttons from 1: Command21(7) and PadSample(7) are
    // both pad 8, while Command3 goes with PadSample(2).
    const Case cases[] = {
        {f.Command3, f.PadSample(2)},         {f.Command21(7), f.PadSample(7)},        {f.Command14, f.PadSample(13)},
        {f.bCommand2, f.BackgroundSample(1)}, {f.Command22(0), f.BackgroundSample(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.Name() + " " + std::to_string(c.target.Index()));
        // A copy, because kept itself would change along with a wrongly accepted drop.
        const std::string before = c.kept;
        for (const std::string& refused : {files.path("missing.wav"), folder, std::string()}) {
            instrument().dropped({&c.target}, refused);
            EXPECT_EQ(c.kept, before);
        }
        // Comes after the refusals, which are thus checked against the sample from before and also
        // shown not to block a later good drop.
        instrument().dropped({&c.target}, sound);
        EXPECT_EQ(c.kept, sound);
    }
    // The other pads kept their samples.
    for (int i : {0, 1, 3, 4, 5, 6, 8, 15})
        EXPECT_EQ(f.PadSample(i), padsBefore[i]) << i;
}

TEST_F(DroppedFilesTest, ADropKeepsWhatTheDialogWouldKeepForTheSamePicker)
{
    const std::string sound = files.path("clap.wav");
    writeTone(sound, 300.0, 0.1);
    Form1& f = load();
    // Set before the click, whose handler asks the chooser for a file.
    program.chooser.answer(sound);
    f.Command21(4).click();
    const std::string chosen = f.PadSample(4);
    // Cleared so that the dialog's result cannot pass for the drop's.
    f.PadSample(4) = "";
    instrument().dropped({&f.Command21(4)}, sound);
    EXPECT_EQ(f.PadSample(4), chosen);
    // Equality alone would also hold if both ways altered the path alike.
    EXPECT_EQ(chosen, sound);
}

}  // namespace
}  // namespace pad::test
