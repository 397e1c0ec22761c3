// SPDX-License-Identifier: GPL-3.0-or-later
// The key names in the pads' tooltips come from the X server's keymap: a real X server, switched between a US and
// a French layout with setxkbmap, and Qt's X11 platform reading it.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/qt/key_caps.h"
#include "tests/e2e/desktop_session.h"

namespace pad::test {
namespace {

TEST(KeyCapsTest, TheCapsFollowTheLayoutOfTheXServer)
{
    DesktopSession::Options options;
    options.windowManager = false;
    if (!DesktopSession::missingTools(options).isEmpty() || QStandardPaths::findExecutable("setxkbmap").isEmpty())
        GTEST_SKIP() << "needs Xvfb and setxkbmap";
    DesktopSession desk(options);
    ASSERT_EQ(desk.startDesktop(), "");
    bool ok = false;
    desk.run("setxkbmap", {"fr"}, 20000, &ok);
    ASSERT_TRUE(ok);

    qputenv("DISPLAY", desk.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "key_caps_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    const KeyCaps french;
    // XKB keycodes of the places of US 1, Q, A, Z, V, and of Escape, which types nothing printable.
    EXPECT_EQ(french.of(10), "&");
    EXPECT_EQ(french.of(11), "\u00e9");  // é, as its cap prints it
    EXPECT_EQ(french.of(24), "A");
    EXPECT_EQ(french.of(38), "Q");
    EXPECT_EQ(french.of(52), "W");
    EXPECT_EQ(french.of(55), "V");
    EXPECT_EQ(french.of(9), "");

    desk.run("setxkbmap", {"us"}, 20000, &ok);
    ASSERT_TRUE(ok);
    const KeyCaps us;
    EXPECT_EQ(us.of(10), "1");
    EXPECT_EQ(us.of(24), "Q");
    EXPECT_EQ(us.of(38), "A");
    EXPECT_EQ(us.of(52), "Z");
}

}  // namespace
}  // namespace pad::test
