// SPDX-License-Identifier: GPL-3.0-or-later
// Sample assignment as a person does it: a click on a sample picker opens the file dialog titled for its pad, the
// person types a file's path and presses Return, and the pad plays that file from its next start; the same for a
// background pad. The chosen files are steady tones made here, told apart from the default kit by their pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/audio/sound_files.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

constexpr double PadTone = 1234.0;
constexpr double BackgroundTone = 660.0;
constexpr double Amplitude = 0.5;

class SampleAssignmentTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        // Longer than any listening here, so that a one-shot pad still plays while it is heard.
        writeSound(m_tones.path("pad tone.wav"), 44100, 2, frames(4), sine(PadTone, Amplitude));
        writeSound(m_tones.path("background tone.wav"), 44100, 2, frames(4), sine(BackgroundTone, Amplitude));
    }

    // Opens the dialog from a picker, checks its title, types the path and presses Return.
    void choose(std::string_view picker, int index, const QString& title, const std::string& path)
    {
        clickControl(picker, index);
        ASSERT_TRUE(desk().waitForWindowNamed(title, true, ShowsWithinMs))
            << "no dialog titled " << title.toStdString();
        desk().typeText(QString::fromStdString(path));
        desk().pressKey("Return");
        ASSERT_TRUE(desk().waitForWindowNamed(title, false, ShowsWithinMs)) << "the dialog stayed open";
        ASSERT_TRUE(pollUntil([&] { return desk().panelIsActive(); }, ShowsWithinMs)) << "the panel has the focus back";
    }

    TempFolder m_tones;
};

TEST_F(SampleAssignmentTest, AChosenFileIsHeardFromThePadsNextStart)
{
    // Pad 3 loops its default sample while its file is replaced: it goes on with the old one.
    click(loopBox(3).center());
    ASSERT_TRUE(desk().waitForScreen([](const QImage& s) { return isTicked(s, loopBox(3)); }, ShowsWithinMs));
    clickPad(3);
    ASSERT_TRUE(padBecomes(3, Red));
    choose("Command21", 2, "Select sample for Pad # 3", m_tones.path("pad tone.wav"));
    if (HasFatalFailure())
        return;
    const std::vector<float> old = listen(1.0);
    ASSERT_GT(frameCount(old), frames(0.8));
    EXPECT_GT(loudest(old), 0.01) << "pad 3 still plays";
    EXPECT_FALSE(steadyTone(old, PadTone, frames(0.1), frames(0.8))) << "the old sample, not the chosen one";

    // Stopped and started again, it plays the chosen file at the start volume.
    clickPad(3);
    ASSERT_TRUE(padBecomes(3, Black));
    clickPad(3);
    ASSERT_TRUE(padBecomes(3, Red));
    const std::vector<float> chosen = listen(1.0);
    ASSERT_GT(frameCount(chosen), frames(0.8));
    EXPECT_TRUE(steadyTone(chosen, PadTone, frames(0.1), frames(0.8)))
        << zeroCrossingHz(chosen, 0, frames(0.1), frames(0.8), 44100) << " Hz";
    EXPECT_NEAR(channelRms(chosen, 0, frames(0.1), frames(0.8)), 0.25 * Amplitude / std::sqrt(2.0), 0.02);
    clickPad(3);
    ASSERT_TRUE(padBecomes(3, Black));
}

TEST_F(SampleAssignmentTest, AChosenFileIsHeardOnABackgroundPad)
{
    choose("Command22", 1, "Select sample for Background Pad # 2", m_tones.path("background tone.wav"));
    if (HasFatalFailure())
        return;
    clickControl("bCommand2");
    const QPoint pad = controlCentre("bCommand2");
    ASSERT_TRUE(desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, pad), Red); }, ShowsWithinMs));
    const std::vector<float> heard = listen(1.0);
    ASSERT_GT(frameCount(heard), frames(0.8));
    EXPECT_TRUE(steadyTone(heard, BackgroundTone, frames(0.1), frames(0.8)))
        << zeroCrossingHz(heard, 0, frames(0.1), frames(0.8), 44100) << " Hz";
    // Background pads have no volume of their own: the players' own 50.
    EXPECT_NEAR(channelRms(heard, 0, frames(0.1), frames(0.8)), 0.25 * Amplitude / std::sqrt(2.0), 0.02);

    clickControl("bCommand2");
    ASSERT_TRUE(desk().waitForScreen([&](const QImage& s) { return !near(colourAt(s, pad), Red); }, ShowsWithinMs));
    const std::vector<float> after = listen(0.3);
    EXPECT_LT(loudest(after, frameCount(after) / 2), 1e-3);
}

// The program started with --kit: the folder's S1.mp3 .. S16.mp3 and B1.mp3, B2.mp3 (tones in WAV files named as
// MP3 here) play in place of the program's own kit; S5.mp3 is not there, so pad 5 plays nothing and turns black
// again at the next tick, while the other pads play theirs.
class KitAtStartTest : public HeardPanelTest {
protected:
    static double kitHz(int n) { return 400.0 + 50.0 * n; }
    void prepare() override
    {
        HeardPanelTest::prepare();
        const std::string kit = m_kit.path("stage kit");
        std::filesystem::create_directory(kit);
        for (int n = 1; n <= 16; ++n)
            if (n != 5)
                writeSound(kit + "/S" + std::to_string(n) + ".mp3", 44100, 2, frames(4), sine(kitHz(n), Amplitude));
        writeSound(kit + "/B1.mp3", 44100, 2, frames(4), sine(BackgroundTone, Amplitude));
        m_programArguments = {"--kit", QString::fromStdString(kit)};
    }
    TempFolder m_kit;
};

TEST_F(KitAtStartTest, TheKitFolderPlaysInPlaceOfTheProgramsKitAndAMissingFileLeavesItsPadSilent)
{
    for (int n : {1, 16}) {
        SCOPED_TRACE("pad " + std::to_string(n));
        clickPad(n);
        ASSERT_TRUE(padBecomes(n, Red));
        const std::vector<float> heard = listen(1.0);
        ASSERT_GT(frameCount(heard), frames(0.8));
        EXPECT_TRUE(steadyTone(heard, kitHz(n), frames(0.1), frames(0.8)))
            << zeroCrossingHz(heard, 0, frames(0.1), frames(0.8), 44100) << " Hz";
        clickPad(n);
        ASSERT_TRUE(padBecomes(n, Black));
    }

    clickPad(5);
    const std::vector<float> silent = listen(0.5);
    EXPECT_LT(loudest(silent), 1e-3) << "pad 5 has no file to play";
    EXPECT_TRUE(padBecomes(5, Black)) << "the tick finds pad 5's player stopped";

    const QPoint background = controlCentre("bCommand1");
    clickControl("bCommand1");
    ASSERT_TRUE(
        desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, background), Red); }, ShowsWithinMs));
    const std::vector<float> loop = listen(1.0);
    ASSERT_GT(frameCount(loop), frames(0.8));
    EXPECT_TRUE(steadyTone(loop, BackgroundTone, frames(0.1), frames(0.8)))
        << zeroCrossingHz(loop, 0, frames(0.1), frames(0.8), 44100) << " Hz";
    clickControl("bCommand1");
}

}  // namespace
}  // namespace pad::test
