// SPDX-License-Identifier: GPL-3.0-or-later
// Giving a pad another sample through the file-open dialog. The dialog's choice is scripted: picking a file is
// the one step here that needs a person. The files are real.
#include "tests/pads/pads_fixture.h"

namespace pad::test {
namespace {

using AssignTest = PadsTest;

// Titles count pads from 1 while the control arrays count from 0, so index 6 must give Pad # 7 and
// index 15 Pad # 16. No answer is scripted here: each click ends as a cancel, yet the chooser
// still records the request.
TEST_F(AssignTest, EachPickerTitlesTheDialogWithItsPad)
{
    Form1& f = load();
    const struct {
        ControlArray<CommandButton>& pickers;
        int index;
        const char* title;
    } cases[] = {
        {f.Command21, 0, "Select sample for Pad # 1"},
        {f.Command21, 6, "Select sample for Pad # 7"},
        {f.Command21, 15, "Select sample for Pad # 16"},
        {f.Command22, 0, "Select sample for Background Pad # 1"},
        {f.Command22, 1, "Select sample for Background Pad # 2"},
    };
    for (const auto& c : cases) {
        c.pickers(c.index).click();
        // An assertion, because back() on an empty list is undefined and the checks below would
        // read through it.
        ASSERT_FALSE(program.chooser.requests().empty());
        EXPECT_EQ(program.chooser.requests().back().title, c.title);
        EXPECT_EQ(program.chooser.requests().back().filter, "");
        EXPECT_EQ(program.chooser.requests().back().initDir, "");
    }
    // Five clicks, five requests: no click opens the dialog twice.
    EXPECT_EQ(program.chooser.requests().size(), 5u);
}

TEST_F(AssignTest, AnExistingFileReplacesOnlyThatPadsPath)
{
    const std::string chosen = files.path("kick.wav");
    writeTone(chosen, 100.0, 0.1);
    const std::string text = files.path("notes.txt");
    writeText(text, "not a sound\n");
    Form1& f = load();

    // The answer has to be scripted before the click, since the click opens the dialog and uses
    // its result before returning.
    program.chooser.answer(chosen);
    f.Command22(1).click();
    EXPECT_EQ(f.BackgroundSample(1), chosen);
    EXPECT_EQ(f.BackgroundSample(0), files.path("B1.mp3"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.PadSample(i), files.path("S" + std::to_string(i + 1) + ".mp3"));

    // Any existing file is accepted, whatever its kind.
    program.chooser.answer(text);
    f.Command21(2).click();
    // Index 2 is the third pad, so Command3 below is the button that starts this sample.
    EXPECT_EQ(f.PadSample(2), text);
    EXPECT_EQ(f.Command21(2).Caption(), "3");
    for (int number = 1; number <= 18; ++number)
        EXPECT_EQ(f.player(number).URL(), "") << "no player is addressed";
    // Started, it cannot be played: silent, and the next tick turns the pad black.
    f.Command3.click();
    settle();
    EXPECT_EQ(peak(renderSeconds(0.1), 0, 0, frames(0.1)), 0.0);
    f.Timer1.tick();
    EXPECT_EQ(f.Command3.BackColor(), colour::Black);
}

TEST_F(AssignTest, ACancelOrANameWithoutAFileChangesNothing)
{
    Form1& f = load();
    const std::string before = f.PadSample(2);
    const struct {
        const char* what;
        std::string answer;
    } cases[] = {
        {"cancelled", ""},
        {"missing file", files.path("gone.wav")},
        {"a folder", files.root()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty answer is not scripted at all: the click then finds none waiting, which stands
        // for a cancel.
        if (!c.answer.empty())
            program.chooser.answer(c.answer);
        f.Command21(2).click();
        EXPECT_EQ(f.PadSample(2), before);
        // A refused name is dropped silently, without a message to the user.
        EXPECT_TRUE(program.messages.empty());
    }
}

// The dialog's file name is never reset: each use starts from what the last one left, a cancel included.
TEST_F(AssignTest, TheDialogStartsFromTheLastName)
{
    const std::string first = files.path("one.wav");
    writeTone(first, 100.0, 0.05);
    Form1& f = load();
    program.chooser.answer(first);
    f.Command21(0).click();
    f.Command22(0).click();  // cancelled
    f.Command21(1).click();
    // Guards the indexing of requests 0 to 2 below.
    ASSERT_EQ(program.chooser.requests().size(), 3u);
    EXPECT_EQ(program.chooser.requests()[0].fileName, "");
    EXPECT_EQ(program.chooser.requests()[1].fileName, first);
    EXPECT_EQ(program.chooser.requests()[2].fileName, "");
    EXPECT_EQ(f.BackgroundSample(0), files.path("B1.mp3"));
}

TEST_F(AssignTest, TheNewSampleIsHeardFromThePadsNextStartNotBefore)
{
    // Two seconds of tone outlast both 0.2 second measurements, so the second one still hears the
    // first start and not a sample that has run out.
    writePadSample(3, 2.0);
    const std::string chosen = files.path("high.wav");
    writeTone(chosen, 1500.0, 2.0);
    Form1& f = load();
    f.Command3.click();
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.2)), padHz(3), 3.0);

    program.chooser.answer(chosen);
    f.Command21(2).click();
    EXPECT_EQ(f.PadSample(2), chosen);
    // Pad index 2 plays on player 5 (index + 3). The pick changes the pad's path only; the player
    // keeps the old file.
    EXPECT_EQ(f.WindowsMediaPlayer5.URL(), files.path("S3.mp3"));
    EXPECT_EQ(f.Command3.BackColor(), colour::Red);
    EXPECT_NEAR(hzOf(renderSeconds(0.2)), padHz(3), 3.0) << "the running start plays on";

    // The pad is still running, so the first click stops it and the second starts it, and only
    // that start hands the new path to the player.
    f.Command3.click();
    f.Command3.click();
    EXPECT_EQ(f.WindowsMediaPlayer5.URL(), chosen);
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.2)), 1500.0, 3.0);
}

}  // namespace
}  // namespace pad::test
