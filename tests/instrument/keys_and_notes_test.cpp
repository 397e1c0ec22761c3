// SPDX-License-Identifier: GPL-3.0-or-later
// The pad keys and a pad controller's notes: each reaches the pad at its place on the panel, through the pad's
// own click handler, once a press.
#include <cmath>
#include <functional>
#include <utility>

#include "tests/instrument/instrument_fixture.h"

namespace pad::test {
namespace {

class KeysAndNotesTest : public InstrumentTest {
protected:
    void press(int keycode, bool autoRepeat = false, bool command = false)
    {
        const KeyPress key{.keycode = keycode, .autoRepeat = autoRepeat, .withCommandModifier = command};
        ASSERT_EQ(instrument().takesKey(key), !command);
        instrument().keyPressed(key);
    }
};

// XKB keycodes of the US keys 1 2 3 4 / Q W E R / A S D F / Z X C V, and the pads under them.
const struct {
    int keycode;
    int pad;
} KeyTable[] = {
    {10, 1}, {11, 2},  {12, 3},  {13, 4},  {24, 5},  {25, 6},  {26, 7},  {27, 8},
    {38, 9}, {39, 10}, {40, 11}, {41, 12}, {52, 13}, {53, 14}, {54, 15}, {55, 16},
};

TEST_F(KeysAndNotesTest, EachPadKeyTogglesThePadAtItsPlaceAsAClickDoes)
{
    Form1& f = load();
    for (const auto& c : KeyTable) {
        SCOPED_TRACE("keycode " + std::to_string(c.keycode));
        f.PadSample(c.pad - 1) = "/pads/" + std::to_string(c.pad);
        press(c.keycode);
        EXPECT_EQ(redPads(), std::vector<int>{c.pad});
        EXPECT_EQ(f.player(c.pad + 2).URL(), "/pads/" + std::to_string(c.pad));
        press(c.keycode);
        EXPECT_EQ(redPads(), std::vector<int>{});
        EXPECT_EQ(f.player(c.pad + 2).playState(), MediaPlayer::Undefined);
    }
}

TEST_F(KeysAndNotesTest, AKeyStartsThePadWithItsLoopFlagAndSoundAsAClickDoes)
{
    writePadSample(7, 0.5);
    Form1& f = load();
    f.loopCheckBox(6).setValue(CheckBox::Checked);
    press(26);  // E
    EXPECT_TRUE(f.WindowsMediaPlayer9.settings.getMode("loop"));
    EXPECT_EQ(f.WindowsMediaPlayer9.playState(), MediaPlayer::Playing);
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.2)), padHz(7), 3.0);
}

TEST_F(KeysAndNotesTest, RepeatsOfAHeldKeyAndShortcutsLeaveThePadAsItIs)
{
    Form1& f = load();
    press(24);
    for (int i = 0; i < 3; ++i)
        press(24, true);
    EXPECT_EQ(redPads(), std::vector<int>{5});
    press(24, false, true);  // Ctrl+Q
    EXPECT_EQ(redPads(), std::vector<int>{5});
    // Keys beside the block: 5, T, G, B, Escape, Space, Return, Tab.
    for (int other : {14, 28, 42, 56, 9, 65, 36, 23})
        EXPECT_FALSE(instrument().takesKey({.keycode = other})) << other;
    EXPECT_EQ(f.Command5.BackColor(), colour::Red);
}

TEST_F(KeysAndNotesTest, NoteOnsPlayThePadAtTheSamePlaceOfAFourByFourController)
{
    Form1& f = load();
    // 36 to 51 from the bottom-left pad, row by row upward.
    const struct {
        int note;
        int pad;
    } cases[] = {{36, 13}, {37, 14}, {39, 16}, {40, 9}, {43, 12}, {44, 5}, {47, 8}, {48, 1}, {51, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("note " + std::to_string(c.note));
        instrument().noteOn(c.note);
        EXPECT_EQ(redPads(), std::vector<int>{c.pad});
        instrument().noteOn(c.note);
        EXPECT_EQ(redPads(), std::vector<int>{});
    }
    for (int outside : {0, 35, 52, 127})
        instrument().noteOn(outside);
    EXPECT_EQ(redPads(), std::vector<int>{});
    EXPECT_EQ(f.bCommand1.BackColor(), colour::ButtonFace);
}

TEST_F(KeysAndNotesTest, ANoteOnStartsThePadAtItsVelocityAndAClickOrKeyAfterItPlaysThePadAsSet)
{
    writePadSample(1, 1.0);  // note 48, key 1
    Form1& f = load();
    f.WindowsMediaPlayer3.settings.setBalance(-40);  // a balance of its own, so that the velocity is seen on top
    // The pad as set, clicked, is the reference of every level below.
    const auto levelsOf = [this](const std::vector<float>& out) { return std::pair{levelOf(out, 0), levelOf(out, 1)}; };
    const auto heardOnce = [&](const std::function<void()>& strike) {
        strike();
        EXPECT_EQ(redPads(), std::vector<int>{1});
        settle();
        const auto levels = levelsOf(renderSeconds(0.3));
        f.Command1.click();
        renderSeconds(0.01);
        return levels;
    };
    const auto asSet = heardOnce([&] { f.Command1.click(); });
    ASSERT_NEAR(asSet.first, Amplitude * 0.25 / std::sqrt(2.0), 0.01);
    ASSERT_NEAR(asSet.second, asSet.first * 0.6, 0.01);
    const auto decibels = [](double level, double reference) { return 20.0 * std::log10(level / reference); };

    const struct {
        int velocity;
        double decibels;
    } cases[] = {{127, 0.0}, {64, -11.90}, {20, -32.11}, {1, -84.15}};
    for (const auto& c : cases) {
        SCOPED_TRACE("velocity " + std::to_string(c.velocity));
        const auto struck = heardOnce([&] { instrument().noteOn(48, c.velocity); });
        EXPECT_NEAR(decibels(struck.first, asSet.first), c.decibels, 0.05);
        EXPECT_NEAR(decibels(struck.second, asSet.second), c.decibels, 0.05);
        EXPECT_EQ(f.WindowsMediaPlayer3.startVelocity(), 127) << "the velocity outlived its note";
        const auto clicked = heardOnce([&] { f.Command1.click(); });
        EXPECT_NEAR(decibels(clicked.first, asSet.first), 0.0, 0.05) << "a click after the note";
        const auto keyed = heardOnce([&] { press(10); });
        EXPECT_NEAR(decibels(keyed.first, asSet.first), 0.0, 0.05) << "a key after the note";
    }
}

TEST_F(KeysAndNotesTest, TooltipsNameTheKeyAsTheLayoutPrintsItAndThePadsNote)
{
    Form1& f = load();
    // A French layout's caps on four of the keys; the rest unknown, so the US caps are named.
    instrument().nameKeys([](int keycode) -> std::string {
        switch (keycode) {
        case 10: return "&";
        case 24: return "A";
        case 38: return "Q";
        case 52: return "W";
        default: return "";
        }
    });
    EXPECT_EQ(f.Command1.ToolTipText(), "Key &, MIDI note 48");
    EXPECT_EQ(f.Command4.ToolTipText(), "Key 4, MIDI note 51");
    EXPECT_EQ(f.Command5.ToolTipText(), "Key A, MIDI note 44");
    EXPECT_EQ(f.Command9.ToolTipText(), "Key Q, MIDI note 40");
    EXPECT_EQ(f.Command13.ToolTipText(), "Key W, MIDI note 36");
    EXPECT_EQ(f.Command16.ToolTipText(), "Key V, MIDI note 39");
    EXPECT_EQ(f.Command21(0).ToolTipText(), "");
}

}  // namespace
}  // namespace pad::test
