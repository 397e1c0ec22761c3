// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One program start per test: a private desktop with a window manager, the built program on it, the panel shown.
// SilentPanelTest runs the program without a sound server, so it may run beside the tests that listen;
// HeardPanelTest gives it the test command's sound server (those tests hold the sound server's lock).

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/e2e/desktop_session.h"
#include "tests/e2e/panel_places.h"
#include "tests/e2e/panel_reading.h"

namespace pad::test {

// Bounds against a hang for what a person sees change on the panel: far above a repaint's time.
inline constexpr int ShowsWithinMs = 8000;
// A pad's gain at the start volume, 50: a quarter.
inline constexpr double StartGain = 0.25;

class PanelTest : public ::testing::Test {
protected:
    explicit PanelTest(DesktopSession::Sound sound) : m_sound(sound) {}

    void SetUp() override
    {
        DesktopSession::Options options;
        options.sound = m_sound;
        options.leakSuppressions = PAD_E2E_LEAK_SUPPRESSIONS;
        const QStringList missing = DesktopSession::missingTools(options);
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        if (m_sound == DesktopSession::Sound::EnvironmentServer && !std::getenv("PULSE_SERVER"))
            GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
        prepare();
        if (HasFatalFailure())
            return;
        options.workingDirectory = m_workingDirectory;
        options.programArguments = m_programArguments;
        m_desk = std::make_unique<DesktopSession>(options);
        const std::string desktop = m_desk->startDesktop();
        ASSERT_EQ(desktop, "");
        const std::string started = m_desk->startProgram(PAD_PROGRAM);
        ASSERT_EQ(started, "");
        // The first paint: the picture is there once the top left corner is no longer the empty screen.
        ASSERT_TRUE(desk().waitForScreen(
            [](const QImage& s) {
                return !near(colourAt(s, {500, 60}), Black);
            },
            ShowsWithinMs))
            << "the panel never painted";
    }

    void TearDown() override
    {
        if (HasFailure() && m_desk)
            std::printf("the program's last output:\n%s\n", m_desk->programOutput().c_str());
        m_desk.reset();
    }

    // Runs before the program starts: a test may prepare files, its working directory or the program's arguments
    // here.
    virtual void prepare() {}

    DesktopSession& desk() { return *m_desk; }
    QImage shot() { return desk().screenshot(); }
    void click(QPoint at, int button = 1) { desk().click(at, button); }
    void clickControl(std::string_view name, int index = -1) { click(controlCentre(name, index)); }
    void clickPad(int n) { click(padCentre(n)); }

    // Where a menu opened, and that part of the screen as it was before.
    struct MenuPlace {
        QRect where;
        QImage before;
    };
    // A right-click on the control, then its menu's entry by its place (1 the first) with the arrow keys. The
    // menu opens below and right of the pointer.
    MenuPlace chooseOnMenu(std::string_view control, int entry)
    {
        const QPoint at = controlCentre(control);
        const QImage before = shot();
        click(at, 3);
        const QRect where(at + QPoint(4, 4), QSize(120, 40));
        EXPECT_TRUE(
            desk().waitForScreen([&](const QImage& s) { return s.copy(where) != before.copy(where); }, ShowsWithinMs))
            << "no menu";
        for (int i = 0; i < entry; ++i)
            desk().pressKey("Down");
        desk().pressKey("Return");
        return {where, before.copy(where)};
    }

    // Polls until pad n's button shows the colour.
    bool padBecomes(int n, const QColor& colour, int withinMs = ShowsWithinMs)
    {
        return desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, padCentre(n)), colour); }, withinMs);
    }
    // Polls until every pad shows the colour that the function names for it.
    template <class ColourOf>
    bool padsBecome(ColourOf colourOf, QImage* last = nullptr, int withinMs = ShowsWithinMs)
    {
        return desk().waitForScreen(
            [&](const QImage& s) {
                for (int n = 1; n <= 16; ++n)
                    if (!near(colourAt(s, padCentre(n)), colourOf(n)))
                        return false;
                return true;
            },
            withinMs, last);
    }

    // "Loop ALL", and waits until every loop box shows its tick: pads started after it play on until stopped.
    void loopEveryPad()
    {
        clickControl("Command17");
        ASSERT_TRUE(desk().waitForScreen(
            [](const QImage& s) {
                for (int n = 1; n <= 16; ++n)
                    if (!isTicked(s, loopBox(n)))
                        return false;
                return true;
            },
            ShowsWithinMs));
    }

    // Where the build put the program's kit and pictures.
    static std::string programFolder() { return PAD_SHARE_FOLDER; }

    DesktopSession::Sound m_sound;
    QString m_workingDirectory;
    QStringList m_programArguments;  // set in prepare()
    std::unique_ptr<DesktopSession> m_desk;
};

class SilentPanelTest : public PanelTest {
protected:
    SilentPanelTest() : PanelTest(DesktopSession::Sound::None) {}
};

class HeardPanelTest : public PanelTest {
protected:
    HeardPanelTest() : PanelTest(DesktopSession::Sound::EnvironmentServer) {}
    void prepare() override
    {
        // Another test may have turned the sink down; the monitor hears what comes after the sink's volume.
        ASSERT_EQ(QProcess::execute("pactl", {"set-sink-volume", "@DEFAULT_SINK@", "100%"}), 0);
    }
};

}  // namespace pad::test
