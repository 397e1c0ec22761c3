// SPDX-License-Identifier: GPL-3.0-or-later
// The pads played from the computer's keys, as a person presses them: xdotool types through the X server's own
// keymap, so under a French layout the letters on the keys differ and the same places play the same pads. The
// loop flags are on, so that every started pad is still playing when it is looked at.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "tests/e2e/panel_fixture.h"

namespace pad::test {
namespace {

class KeyboardTest : public SilentPanelTest {
protected:
    void press(const QString& key)
    {
        bool ok = false;
        desk().run("xdotool", {"key", key}, 20000, &ok);
        ASSERT_TRUE(ok) << key.toStdString();
    }
};

TEST_F(KeyboardTest, TheSixteenKeysUnderTheLeftHandPlayTheSixteenPadsInPlace)
{
    loopEveryPad();
    const QStringList keys = {"1", "2", "3", "4", "q", "w", "e", "r", "a", "s", "d", "f", "z", "x", "c", "v"};
    QImage last;
    for (const QString& key : keys)
        press(key);
    EXPECT_TRUE(padsBecome([](int) { return Red; }, &last)) << "every key started its pad";
    for (const QString& key : keys.mid(0, 8))
        press(key);
    EXPECT_TRUE(padsBecome([](int n) { return n <= 8 ? Black : Red; }, &last)) << "the top two rows stopped";
}

TEST_F(KeyboardTest, AHeldKeyTogglesItsPadOnceWhateverTheKeyboardRepeats)
{
    loopEveryPad();
    bool ok = false;
    desk().run("xdotool", {"keydown", "e"}, 20000, &ok);
    ASSERT_TRUE(ok);
    // The X server repeats a held key every few tens of milliseconds: each look for a second must find pad 7 red.
    ASSERT_TRUE(padBecomes(7, Red));
    int looks = 0;
    int red = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
         std::chrono::steady_clock::now() < end; ++looks)
        red += near(colourAt(shot(), padCentre(7)), Red);
    desk().run("xdotool", {"keyup", "e"}, 20000, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(red, looks) << "pad 7 went black while its key was held";
    EXPECT_TRUE(padsBecome([](int n) { return n == 7 ? Red : Black; }));
}

TEST_F(KeyboardTest, UnderAFrenchLayoutThePlacesOfTheKeysCountNotTheirLetters)
{
    bool ok = false;
    desk().run("setxkbmap", {"fr"}, 20000, &ok);
    ASSERT_TRUE(ok) << "setxkbmap fr";
    loopEveryPad();
    // On an AZERTY keyboard "a" is where a US keyboard has Q, "q" where it has A, "w" where it has Z.
    for (const char* key : {"a", "q", "w"})
        press(key);
    const std::set<int> played = {5, 9, 13};
    QImage last;
    EXPECT_TRUE(padsBecome([&](int n) { return played.count(n) ? Red : Black; }, &last))
        << "pad 1 " << describe(colourAt(last, padCentre(1))) << ", pad 5 " << describe(colourAt(last, padCentre(5)));
}

}  // namespace
}  // namespace pad::test
