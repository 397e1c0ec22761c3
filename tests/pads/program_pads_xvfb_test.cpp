// The built program as a user meets it: on a real X server (Xvfb) and the test command's sound server, whose
// null sink's monitor is the default source. Pad 1 is clicked with xdotool at its place on the screen, its colour
// read from a screenshot, its sound from the monitor. The pads play the default kit that lies beside the program.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/audio/monitor_recording.h"
#include "tests/audio/sound_files.h"

namespace pad::test {
namespace {

bool have(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

std::string padOneSample()
{
    return QFileInfo(PAD_PROGRAM).absolutePath().toStdString() + "/S1.mp3";
}

struct Decoded {
    double seconds = 0;
    double peak = 0;
};

// Reads the whole file (an MP3's header gives only an estimate of its length).
Decoded decode(const std::string& path)
{
    Decoded result;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return result;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t frames = 0;
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;) {
        frames += got;
        for (sf_count_t i = 0; i < got * info.channels; ++i)
            result.peak = std::max(result.peak, static_cast<double>(std::fabs(block[static_cast<std::size_t>(i)])));
    }
    sf_close(file);
    result.seconds = static_cast<double>(frames) / info.samplerate;
    return result;
}
double decodedSeconds(const std::string& path) { return decode(path).seconds; }
double decodedPeak(const std::string& path) { return decode(path).peak; }
long frames(double seconds) { return static_cast<long>(seconds * 44100); }

// Pixel places at 15 twips a pixel: pad 1 is 855 x 855 twips at (5040, 5160), its loop box 255 x 255 at
// (5760, 4920). Both points miss the option button on the pad's lower left corner.
const QPoint PadOne{364, 372};
const QPoint LoopBoxOne{392, 336};

class ProgramPadsTest : public ::testing::Test {
protected:
    QProcess server;
    QProcess program;
    QString display;

    void SetUp() override
    {
        if (!std::getenv("PULSE_SERVER"))
            GTEST_SKIP() << "no sound server in this environment (the test command starts one)";
        if (!have("Xvfb") || !have("xdotool") || !have("import") || !have("parec") || !have("pactl"))
            GTEST_SKIP() << "needs Xvfb, xdotool, ImageMagick's import, parec and pactl";
        // Another test may have turned the sink down; the monitor hears what comes after the sink's volume.
        ASSERT_EQ(QProcess::execute("pactl", {"set-sink-volume", "@DEFAULT_SINK@", "100%"}), 0);

        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server.waitForStarted(5000));
        ASSERT_TRUE(server.waitForReadyRead(10000));
        display = ":" + QString::fromLatin1(server.readAllStandardOutput()).trimmed();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_NO_SIGNAL_HANDLERS", "1");
        env.insert("LSAN_OPTIONS", "suppressions=" PAD_LSAN_SUPPRESSIONS);
        program.setProcessEnvironment(env);
        program.start(PAD_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(waitForWindow()) << "the panel never showed; the program "
                                     << (program.state() == QProcess::NotRunning ? "ended" : "runs") << ":\n"
                                     << program.readAllStandardError().right(3000).toStdString();
        QThread::msleep(500);  // the first paint, and the sound stream's start
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
    }

    QByteArray run(const QString& tool, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(tool, args);
        p.waitForFinished(10000);
        return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
    }

    bool waitForWindow()
    {
        // A sanitizer build on a loaded machine takes seconds to show its window.
        for (int i = 0; i < 400 && program.state() != QProcess::NotRunning; ++i) {
            if (!run("xdotool", {"search", "--onlyvisible", "--classname", "padsampler"}).isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void click(QPoint at)
    {
        run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }

    QColor colourAt(QPoint at)
    {
        QImage image;
        image.loadFromData(run("import", {"-window", "root", "png:-"}), "PNG");
        return image.isNull() ? QColor() : image.pixelColor(at);
    }

    // Polls the screen until the point shows the colour or the time is up.
    bool becomes(QPoint at, QColor colour, int withinMs)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            if (colourAt(at) == colour)
                return true;
            QThread::msleep(30);
        } while (clock.elapsed() < withinMs);
        return false;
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
