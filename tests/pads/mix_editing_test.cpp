// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the selected pad's volume and balance: "^", "v", the pad slider, "<" and ">", the selection they
// find, the clamps, what the player hears, and an overflow that is an error rather than a wrap-around.
#include <stdexcept>

#include "tests/pads/pads_fixture.h"

namespace pad::test {
namespace {

using MixEditTest = PadsTest;

// Volumes and the slider position that "^" and "v" give them; the halves (5, 15, ... 95) go to the even tenth.
TEST_F(MixEditTest, VolumeButtonsPutTheSliderAtTheRoundedTenth)
{
    const struct {
        int from, to, slider;
    } table[] = {{0, 5, 10},  {6, 14, 9},  {15, 25, 8}, {26, 34, 7}, {35, 45, 6}, {46, 54, 5},
                 {55, 65, 4}, {66, 74, 3}, {75, 85, 2}, {86, 94, 1}, {95, 100, 0}};
    Form1& f = load();
    for (const auto& row : table) {
        for (int volume = row.from; volume <= row.to; ++volume) {
            SCOPED_TRACE("volume " + std::to_string(volume));
            const struct {
                CommandButton& button;
                int start;
            } ways[] = {{f.Command23, volume - 1}, {f.Command24, volume + 1}};
            for (const auto& way : ways) {
                if (way.start < 0 || way.start > 100)
                    continue;
                SCOPED_TRACE(way.button.Caption());
                f.PadVolume(0) = static_cast<std::int16_t>(way.start);
                f.Slider2.setValue(volume % 11);  // somewhere else
                way.button.click();
                EXPECT_EQ(f.PadVolume(0), volume);
                EXPECT_EQ(f.Slider2.Value(), row.slider);
                EXPECT_EQ(f.WindowsMediaPlayer3.settings.volume(), volume);
                EXPECT_EQ(f.Line1(0).Y1(), 3500 - 10 * volume);
            }
        }
    }
}

TEST_F(MixEditTest, ReleasingTheSliderSetsTheVolumeOfItsPosition)
{
    Form1& f = load();
    for (int position = 0; position <= 10; ++position) {
        SCOPED_TRACE("position " + std::to_string(position));
        f.Slider2.setValue(position);
        f.Slider2.mouseUp(1, 0, 100, 200);
        EXPECT_EQ(f.PadVolume(0), 100 - 10 * position);
        EXPECT_EQ(f.WindowsMediaPlayer3.settings.volume(), 100 - 10 * position);
        EXPECT_EQ(f.Line1(0).Y1(), 2500 + 100 * position);
        EXPECT_EQ(f.Slider2.Value(), position) << "the release does not move the slider";
    }
    // Whichever button, shift state and place: the same effect.
    f.Slider2.setValue(3);
    f.Slider2.mouseUp(2, 7, -5, 99999);
    EXPECT_EQ(f.PadVolume(0), 70);
}

// At each limit the value stays and is still put into the player (which here holds another value first).
TEST_F(MixEditTest, EditsClampAtTheirLimitsAndStillReachThePlayer)
{
    Form1& f = load();
    MediaPlayer& player = f.WindowsMediaPlayer3;
    const struct {
        const char* what;
        CommandButton& button;
        std::int16_t start;
        std::int16_t expected;
        bool volume;
        int slider;  // -1: untouched
    } cases[] = {
        {"^ at 100", f.Command23, 100, 100, true, 0},
        {"v at 0", f.Command24, 0, 0, true, 10},
        {"< at -100", f.Command25, -100, -100, false, -1},
        {"> at 100", f.Command26, 100, 100, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player.settings.setVolume(7);
        player.settings.setBalance(7);
        f.Slider2.setValue(4);
        if (c.volume)
            f.PadVolume(0) = c.start;
        else
            f.PadBalance(0) = c.start;
        c.button.click();
        if (c.volume) {
            EXPECT_EQ(f.PadVolume(0), c.expected);
            EXPECT_EQ(player.settings.volume(), c.expected);
            EXPECT_EQ(f.Slider2.Value(), c.slider);
        } else {
            EXPECT_EQ(f.PadBalance(0), c.expected);
            EXPECT_EQ(player.settings.balance(), c.expected);
            EXPECT_EQ(f.Slider2.Value(), 4);
        }
    }
}

TEST_F(MixEditTest, BalanceStepsByTenOnlyOnTheSelectedPad)
{
    Form1& f = load();
    f.Option1(4).click();
    f.Command26.click();
    EXPECT_EQ(f.SelectedPad, 4);
    EXPECT_EQ(f.PadBalance(4), 10);
    EXPECT_EQ(f.PadBalance(0), 0);
    EXPECT_EQ(f.WindowsMediaPlayer7.settings.balance(), 10);
    EXPECT_EQ(f.WindowsMediaPlayer3.settings.balance(), 0);
    for (int step = 0; step < 3; ++step)
        f.Command25.click();
    EXPECT_EQ(f.PadBalance(4), -20);
    EXPECT_EQ(f.WindowsMediaPlayer7.settings.balance(), -20);
}

TEST_F(MixEditTest, RightAfterStartUpAReleaseGivesPadOneTheSlidersStoredPlace)
{
    Form1& f = load();
    f.Slider2.mouseUp(1, 0, 0, 0);
    EXPECT_EQ(f.PadVolume(0), 0);
    EXPECT_EQ(f.WindowsMediaPlayer3.settings.volume(), 0);
}

// The selection is caught up with at the next edit; the slider keeps the place the last edit left it at.
TEST_F(MixEditTest, TheSliderKeepsItsPlaceWhenTheSelectionChanges)
{
    Form1& f = load();
    f.Command23.click();  // pad 1: 51, slider 5
    f.Slider2.setValue(2);
    f.Slider2.mouseUp(1, 0, 0, 0);  // pad 1: 80
    ASSERT_EQ(f.PadVolume(0), 80);

    f.Option1(4).click();
    EXPECT_EQ(f.SelectedPad, 0) << "a click on an option button finds no pad";
    EXPECT_EQ(f.Slider2.Value(), 2);
    EXPECT_EQ(f.WindowsMediaPlayer7.settings.volume(), 50);

    f.Slider2.mouseUp(1, 0, 0, 0);  // the slider not moved: pad 5 gets the volume of its place
    EXPECT_EQ(f.SelectedPad, 4);
    EXPECT_EQ(f.PadVolume(4), 80);
    EXPECT_EQ(f.WindowsMediaPlayer7.settings.volume(), 80);
    EXPECT_EQ(f.PadVolume(0), 80);

    // With no option selected the last selection stands.
    f.Option1(4).setValue(false);
    f.Command24.click();
    EXPECT_EQ(f.PadVolume(4), 79);
    EXPECT_EQ(f.Slider2.Value(), 2);
}

TEST_F(MixEditTest, AChangeIsHeardAtOnceAndKeptAcrossTheNextStart)
{
    const std::string loop = writeLoop();
    Form1& f = load();
    f.PadSample(2) = loop;
    f.Check3.setValue(1);
    f.Option1(2).click();
    f.Command3.click();
    settle();
    const double full = Amplitude / std::sqrt(2.0);
    EXPECT_NEAR(levelOf(renderSeconds(0.2)), full * 0.25, 0.002);  // volume 50

    f.Slider2.setValue(0);
    f.Slider2.mouseUp(1, 0, 0, 0);  // volume 100
    auto out = renderSeconds(0.2);
    EXPECT_NEAR(levelOf(out, 0), full, 0.002);
    for (int step = 0; step < 10; ++step)
        f.Command25.click();  // balance -100: only the left side sounds
    out = renderSeconds(0.2);
    EXPECT_NEAR(levelOf(out, 0), full, 0.002);
    EXPECT_LT(levelOf(out, 1), 1e-4);

    f.Command3.click();
    f.Command3.click();
    settle();
    out = renderSeconds(0.2);
    EXPECT_NEAR(levelOf(out, 0), full, 0.002);
    EXPECT_LT(levelOf(out, 1), 1e-4);
    for (int number : {1, 2}) {
        EXPECT_EQ(f.player(number).settings.volume(), 50) << "background player " << number;
        EXPECT_EQ(f.player(number).settings.balance(), 0) << "background player " << number;
    }
}

// Values the program keeps never come near the 16-bit limits; one put there from outside shows the check.
TEST_F(MixEditTest, AnOverflowIsAnErrorAndNeverWrapsAround)
{
    Form1& f = load();
    f.PadVolume(0) = 32767;
    EXPECT_THROW(f.Command23.click(), std::overflow_error);
    EXPECT_EQ(f.PadVolume(0), 32767);
    f.PadBalance(0) = -32765;
    EXPECT_THROW(f.Command25.click(), std::overflow_error);
    EXPECT_EQ(f.PadBalance(0), -32765);
}

}  // namespace
}  // namespace pad::test
