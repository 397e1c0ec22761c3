// SPDX-License-Identifier: GPL-3.0-or-later
// The built program as a user meets it: on a real X server (Xvfb) and the test command's sound server, whose
// null sink's monitor is the default source. Pad 1 is clicked with xdotool at its place on the screen, its colour
// read from a screenshot, its sound from the monitor. The pads play the default kit of the program's kit folder.
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/audio/monitor_recording.h"
#include "tests/audio/sound_files.h"
#include "tests/e2e/desktop_session.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

std::string padOneSample()
{
    return std::string(PAD_SHARE_FOLDER) + "/S1.mp3";
}

double decodedSeconds(const std::string& path)
{
    return readSample(path).seconds;
}
double decodedPeak(const std::string& path)
{
    return readSample(path).peak;
}

// Pixel places at 15 twips a pixel: pad 1 is 855 x 855 twips at (5040, 5160), its loop box 255 x 255 at
// (5760, 4920). Both points miss the option button on the pad's lower left corner.
const QPoint PadOne{364, 372};
const QPoint LoopBoxOne{392, 336};

class ProgramPadsTest : public ::testing::Test {
protected:
    std::unique_ptr<DesktopSession> desk;

    void SetUp() override
    {
        DesktopSession::Options options;
        options.windowManager = false;
        options.leakSuppressions = PAD_LSAN_SUPPRESSIONS;
        if (!std::getenv("PULSE_SERVER"))
            GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
        const QStringList missing = DesktopSession::missingTools(options);
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        // Another test may have turned the sink down; the monitor hears what comes after the sink's volume.
        ASSERT_EQ(QProcess::execute("pactl", {"set-sink-volume", "@DEFAULT_SINK@", "100%"}), 0);

        desk = std::make_unique<DesktopSession>(options);
        ASSERT_EQ(desk->startDesktop(), "");
        // A sanitizer build on a loaded machine takes seconds to show its window.
        ASSERT_EQ(desk->startProgram(PAD_PROGRAM), "");
        QThread::msleep(500);  // the first paint, and the sound stream's start
    }

    void click(QPoint at) { desk->click(at); }

    QColor colourAt(QPoint at)
    {
        const QImage image = desk->screenshot();
        return image.isNull() ? QColor() : image.pixelColor(at);
    }

    // Polls the screen until the point shows the colour or the time is up.
    bool becomes(QPoint at, QColor colour, int withinMs)
    {
        return desk->waitForScreen([&](const QImage& s) { return s.pixelColor(at) == colour; }, withinMs);
    }

    static std::vector<float> listen(double seconds) { return MonitorRecording(seconds).collect(); }
    static double loudest(const std::vector<float>& stereo)
    {
        const long frames = static_cast<long>(stereo.size() / 2);
        return std::max(peak(stereo, 0, 0, frames), peak(stereo, 1, 0, frames));
    }
};

const QColor Red(0xFF, 0, 0);
const QColor Black(0, 0, 0);

TEST_F(ProgramPadsTest, PadOneIsRedAndHeardUntilItIsClickedAgain)
{
    const double seconds = decodedSeconds(padOneSample());
    const double attack = decodedPeak(padOneSample()) * 0.25;  // at volume 50
    ASSERT_GT(seconds, 0.2);
    EXPECT_LT(loudest(listen(0.3)), 1e-3) << "silent before any pad is clicked";
    click(LoopBoxOne);  // so that pad 1 goes on sounding for as long as the test listens
    click(PadOne);
    EXPECT_TRUE(becomes(PadOne, Red, 2000)) << colourAt(PadOne).name().toStdString();
    const auto playing = listen(2.0);
    ASSERT_GT(playing.size(), 44100u * 3);
    // Its loop sounds all through: every stretch a little longer than the sample holds one of its attacks, which
    // peak far above the decaying tail.
    const long stretch = frames(seconds + 0.05);
    for (long from = 0; from + stretch <= static_cast<long>(playing.size() / 2); from += stretch / 2)
        EXPECT_GT(peak(playing, 0, from, from + stretch), 0.4 * attack) << "stretch from frame " << from;

    click(PadOne);
    EXPECT_TRUE(becomes(PadOne, Black, 2000)) << colourAt(PadOne).name().toStdString();
    QThread::msleep(100);
    EXPECT_LT(loudest(listen(0.5)), 1e-3) << "silent once clicked again";
}

TEST_F(ProgramPadsTest, AOneShotPadTurnsBlackWithinAboutASecondOfItsEnd)
{
    const std::string sample = padOneSample();
    const double seconds = decodedSeconds(sample);
    ASSERT_GT(seconds, 0.2) << sample;
    ASSERT_LT(seconds, 1.5) << sample << ": pad 1 should be a short one-shot";
    QElapsedTimer clock;
    click(PadOne);
    clock.start();
    ASSERT_TRUE(becomes(PadOne, Red, 2000)) << colourAt(PadOne).name().toStdString();
    // Black once the sample has ended, within a tick (1 s) of its end; the rest of the bound is for the repaint and
    // the screenshots on a loaded machine.
    ASSERT_TRUE(becomes(PadOne, Black, 3000)) << colourAt(PadOne).name().toStdString();
    const qint64 blackAfter = clock.elapsed();
    RecordProperty("black_after_ms", std::to_string(blackAfter));
    std::printf("pad 1 black %lld ms after the click\n", static_cast<long long>(blackAfter));
    EXPECT_GT(blackAfter, seconds * 1000 - 50);
    EXPECT_LT(blackAfter, seconds * 1000 + 1000 + 1000);
    EXPECT_LT(loudest(listen(0.3)), 1e-3);
}

}  // namespace
}  // namespace pad::test
