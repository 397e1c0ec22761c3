// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the pads: the pad and background toggles, "SYN", the loop-flag buttons and the tick that
// turns a finished one-shot black.
#include "tests/pads/pads_fixture.h"

namespace pad::test {
namespace {

using TriggerTest = PadsTest;

TEST_F(TriggerTest, AClickStartsThePadsOwnPlayerWithItsFileAndASecondClickClosesIt)
{
    writePadSample(5, 0.5);
    Form1& f = load();
    f.Command5.click();
    EXPECT_EQ(f.Command5.BackColor(), colour::Red);
    EXPECT_EQ(f.WindowsMediaPlayer7.URL(), files.path("S5.mp3"));
    EXPECT_FALSE(f.WindowsMediaPlayer7.settings.getMode("loop"));
    EXPECT_EQ(f.WindowsMediaPlayer7.playState(), MediaPlayer::Playing);
    for (int number = 1; number <= 18; ++number) {
        if (number != 7) {
            EXPECT_EQ(f.player(number).URL(), "") << "player " << number;
        }
    }
    settle();
    const auto playing = renderSeconds(0.2);
    EXPECT_NEAR(hzOf(playing), padHz(5), 3.0);
    EXPECT_NEAR(levelOf(playing), Amplitude * 0.25 / std::sqrt(2.0), 0.01);  // volume 50

    f.Command5.click();
    EXPECT_EQ(f.Command5.BackColor(), colour::Black);
    EXPECT_EQ(f.WindowsMediaPlayer7.playState(), MediaPlayer::Undefined);
    renderSeconds(0.01);  // the stop's short fade
    EXPECT_EQ(peak(renderSeconds(0.1), 0, 0, frames(0.1)), 0.0);
}

TEST_F(TriggerTest, EveryPadButtonDrivesItsOwnPlayerAndSample)
{
    Form1& f = load();
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("pad " + std::to_string(n));
        f.PadSample(n - 1) = "/pads/" + std::to_string(n);
        f.padButton(n - 1).click();
        EXPECT_EQ(f.padButton(n - 1).BackColor(), colour::Red);
        EXPECT_EQ(f.player(n + 2).URL(), "/pads/" + std::to_string(n));
        for (int other = 1; other <= 18; ++other) {
            if (other > n + 2 || other < 3) {
                EXPECT_EQ(f.player(other).URL(), "") << "player " << other;
            }
        }
    }
}

TEST_F(TriggerTest, TheLoopFlagIsReadAtTheStartOnly)
{
    Form1& f = load();
    const struct {
        std::int16_t value;
        bool loops;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("check box value " + std::to_string(c.value));
        f.Check2.setValue(c.value);
        f.Command2.click();
        EXPECT_EQ(f.WindowsMediaPlayer4.settings.getMode("loop"), c.loops);
        // Changing the flag, or every flag, while it plays leaves the playback as it started.
        f.Check2.click();
        EXPECT_EQ(f.WindowsMediaPlayer4.settings.getMode("loop"), c.loops);
        f.Command17.click();
        f.Command20.click();
        EXPECT_EQ(f.WindowsMediaPlayer4.settings.getMode("loop"), c.loops);
        f.Command2.click();
    }
}

TEST_F(TriggerTest, APlayingPadSoundsWithTheLoopFlagItStartedWith)
{
    const std::string loop = writeLoop();  // 0.1 s
    Form1& f = load();
    f.PadSample(0) = loop;
    f.PadSample(1) = loop;
    f.Check2.setValue(1);
    f.Command1.click();  // plays once
    f.Command2.click();  // loops, though its handler sets the mode after the file
    settle();
    renderSeconds(0.02);
    // Both boxes turned over while the pads play, one by one and through loop all / loop none.
    f.Check1.click();
    f.Check2.click();
    f.Command17.click();
    f.Command20.click();
    f.Command17.click();
    f.Check2.setValue(0);
    const auto out = renderSeconds(0.5);
    f.Timer1.tick();
    EXPECT_EQ(f.Command1.BackColor(), colour::Black) << "the box ticked after the start made it loop";
    EXPECT_EQ(f.Command2.BackColor(), colour::Red) << "the box cleared after the start ended the loop";
    // After pad 1's end only pad 2 sounds, at the level of one pad.
    EXPECT_NEAR(rms(out, 0, frames(0.2), frames(0.5)), Amplitude * 0.25 / std::sqrt(2.0), 0.002);
}

TEST_F(TriggerTest, OnlyExactRedCountsAsPlaying)
{
    Form1& f = load();
    f.PadSample(8) = writeLoop();
    f.Check9.setValue(1);
    const OleColor stopped[] = {colour::MenuText, colour::Black, 0x000000FE, colour::LightRed};
    for (OleColor c : stopped) {
        f.Command9.setBackColor(c);
        f.Command9.click();
        EXPECT_EQ(f.Command9.BackColor(), colour::Red) << std::hex << c;
        EXPECT_EQ(f.WindowsMediaPlayer11.playState(), MediaPlayer::Playing);
        f.WindowsMediaPlayer11.close();
    }
}

TEST_F(TriggerTest, ABackgroundPadAlwaysLoopsAndStopsToTheButtonFace)
{
    writeTone(files.path("B2.mp3"), 700.0, 0.1);  // a WAV under the default name: the content decides
    Form1& f = load();
    f.Command20.click();
    f.bCommand2.click();
    EXPECT_EQ(f.bCommand2.BackColor(), colour::Red);
    EXPECT_EQ(f.WindowsMediaPlayer2.URL(), files.path("B2.mp3"));
    EXPECT_TRUE(f.WindowsMediaPlayer2.settings.getMode("loop"));
    EXPECT_EQ(f.WindowsMediaPlayer1.URL(), "");
    settle();
    const auto out = renderSeconds(0.5);  // five times the file's length
    EXPECT_NEAR(levelOf(out), Amplitude * 0.25 / std::sqrt(2.0), 0.01);
    for (int tick = 0; tick < 3; ++tick)
        f.Timer1.tick();
    EXPECT_EQ(f.bCommand2.BackColor(), colour::Red);

    f.bCommand2.click();
    EXPECT_EQ(f.bCommand2.BackColor(), colour::ButtonFace);
    EXPECT_EQ(f.WindowsMediaPlayer2.playState(), MediaPlayer::Undefined);
}

TEST_F(TriggerTest, TheTickTurnsAFinishedOneShotBlackButNeverALoopingPad)
{
    writePadSample(1, 0.3);
    writePadSample(2, 0.3);
    writeTone(files.path("B1.mp3"), 300.0, 0.3);
    Form1& f = load();
    f.Check2.setValue(1);
    f.Command1.click();
    f.Command2.click();
    f.bCommand1.click();
    f.bCommand2.click();  // B2.mp3 is missing: its player soon reads stopped, but the tick never asks it
    settle();
    renderSeconds(0.15);
    f.Timer1.tick();
    EXPECT_EQ(f.Command1.BackColor(), colour::Red) << "still sounding";
    EXPECT_EQ(f.Command3.BackColor(), colour::MenuText) << "a pad never started is not stopped";

    renderSeconds(0.6);  // well past the one-shot's end
    EXPECT_EQ(f.Command1.BackColor(), colour::Red) << "the end shows only at the next tick";
    f.Timer1.tick();
    EXPECT_EQ(f.Command1.BackColor(), colour::Black);
    EXPECT_EQ(f.WindowsMediaPlayer3.URL(), files.path("S1.mp3")) << "the tick does not close the player";
    EXPECT_EQ(f.Command2.BackColor(), colour::Red);
    EXPECT_EQ(f.bCommand1.BackColor(), colour::Red);
    EXPECT_EQ(f.WindowsMediaPlayer2.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(f.bCommand2.BackColor(), colour::Red);

    // Clicked again, the one-shot plays from its start (alone, to be told apart).
    f.Command2.click();
    f.bCommand1.click();
    f.Command1.click();
    EXPECT_EQ(f.Command1.BackColor(), colour::Red);
    settle();
    const auto again = renderSeconds(0.2);
    EXPECT_NEAR(levelOf(again), Amplitude * 0.25 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(hzOf(again), padHz(1), 3.0);
}

TEST_F(TriggerTest, TheTickResetsPadsAlsoWhileRecording)
{
    Form1& f = load();
    f.PadSample(3) = files.path("missing.mp3");  // cannot be played: soon reads stopped
    f.Command4.click();
    settle();
    renderSeconds(0.05);
    f.rec.setCaption("REC");
    f.Timer1.tick();
    EXPECT_EQ(f.Command4.BackColor(), colour::Black);
}

TEST_F(TriggerTest, SynTogglesEveryPadOnItsOwnStateAndLeavesTheBackgroundAlone)
{
    Form1& f = load();
    // Looping and playable, so that every started pad reads playing for as long as the test looks.
    const std::string loop = writeLoop();
    for (int i = 0; i < 16; ++i)
        f.PadSample(i) = loop;
    f.BackgroundSample(0) = loop;
    f.Command17.click();
    f.Command1.click();
    f.Command2.click();
    f.Command3.click();
    f.bCommand1.click();

    f.Command19.click();
    EXPECT_EQ(f.Command19.BackColor(), colour::Red);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("pad index " + std::to_string(i));
        if (i < 3) {
            EXPECT_EQ(f.padButton(i).BackColor(), colour::Black);
            EXPECT_EQ(f.padPlayer(i).playState(), MediaPlayer::Undefined);
        } else {
            EXPECT_EQ(f.padButton(i).BackColor(), colour::Red);
            EXPECT_EQ(f.padPlayer(i).URL(), f.PadSample(i));
            EXPECT_EQ(f.padPlayer(i).playState(), MediaPlayer::Playing);
        }
    }
    EXPECT_EQ(f.bCommand1.BackColor(), colour::Red);
    EXPECT_EQ(f.WindowsMediaPlayer1.playState(), MediaPlayer::Playing);
    EXPECT_EQ(f.bCommand2.BackColor(), colour::ButtonFace);

    // Its own colour alternates whatever the pads do; a second press swaps every pad again.
    f.Command19.click();
    EXPECT_EQ(f.Command19.BackColor(), colour::LightGrey);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.padButton(i).BackColor(), i < 3 ? colour::Red : colour::Black) << "pad index " << i;
    f.Command19.setBackColor(colour::Black);
    f.Command19.click();
    EXPECT_EQ(f.Command19.BackColor(), colour::LightGrey);
}

TEST_F(TriggerTest, LoopAllAndLoopNoneSetEveryFlag)
{
    Form1& f = load();
    f.Check7.setValue(2);
    f.Command17.click();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.loopCheckBox(i).Value(), 1) << "pad index " << i;
    f.Command20.click();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.loopCheckBox(i).Value(), 0) << "pad index " << i;
}

}  // namespace
}  // namespace pad::test
