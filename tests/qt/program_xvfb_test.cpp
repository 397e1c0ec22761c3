// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on a real X server (Xvfb, 1280 x 1024): the panel fills the screen with the picture unscaled
// at the top left, the window's back colour beyond it and the stored colours at the controls' places; the "I/O"
// button ends it. No sound server: sound goes to SDL's dummy driver.
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/desktop_session.h"
#include "tests/e2e/panel_reading.h"

namespace pad::test {
namespace {

struct XvfbFixture : ::testing::Test {
    std::unique_ptr<DesktopSession> desk;

    void SetUp() override
    {
        DesktopSession::Options options;
        options.windowManager = false;
        options.sound = DesktopSession::Sound::None;
        // The session bus library keeps its buffers until exit.
        options.leakSuppressions = PAD_LSAN_SUPPRESSIONS;
        const QStringList missing = DesktopSession::missingTools(options);
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        desk = std::make_unique<DesktopSession>(options);
        ASSERT_EQ(desk->startDesktop(), "");
        ASSERT_EQ(desk->startProgram(PAD_PROGRAM), "");
    }

    QImage screenshot()
    {
        // Once the first paint has landed: the white strip at the top of the picture is no longer the empty screen.
        QImage image;
        desk->waitForScreen([](const QImage& s) { return !near(colourAt(s, {500, 60}), Black); }, 8000, &image);
        return image;
    }
};

TEST_F(XvfbFixture, ThePanelCoversTheScreenWithThePictureAtItsTopLeft)
{
    const QImage screen = screenshot();
    ASSERT_EQ(screen.size(), QSize(1280, 1024));
    struct Sample {
        const char* what;
        QPoint at;
        QColor colour;
        int tolerance;
    };
    const Sample samples[] = {
        {"back colour right of the picture", {1200, 300}, QColor(0x80, 0x80, 0xFF), 0},
        {"back colour below the picture", {300, 950}, QColor(0x80, 0x80, 0xFF), 0},
        {"back colour beyond both", {1270, 1015}, QColor(0x80, 0x80, 0xFF), 0},
        {"white strip at the top of the picture", {500, 60}, Qt::white, 12},
        {"rec, red", {656, 604}, QColor(0xFF, 0, 0), 0},
        {"stop, black", {822, 604}, Qt::black, 0},
        {"SYN, light grey", {724, 420}, QColor(0xE0, 0xE0, 0xE0), 0},
        {"Label1, black", {330, 262}, Qt::black, 0},
        {"Label2 pan marker, grey", {778, 485}, QColor(0x80, 0x80, 0x80), 0},
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(screen.pixelColor(s.at), s.colour, s.tolerance))
            << s.what << ": " << screen.pixelColor(s.at).name().toStdString();
}

TEST_F(XvfbFixture, TheIOButtonEndsTheProgramAtOnce)
{
    desk->click({224, 612});
    ASSERT_TRUE(desk->waitForProgramEnd(5000));
    EXPECT_EQ(desk->program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desk->program().exitCode(), 0) << desk->programOutput();
}

}  // namespace
}  // namespace pad::test
