// The built program on a real X server (Xvfb, 1280 x 1024): the panel fills the screen with the picture unscaled
// at the top left, the window's back colour beyond it and the stored colours at the controls' places; the "I/O"
// button ends it. Sound goes to SDL's dummy driver, so no sound server is needed.
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool have(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

struct XvfbFixture : ::testing::Test {
    QProcess server;
    QProcess program;
    QString display;

    void SetUp() override
    {
        if (!have("Xvfb") || !have("xdotool") || !have("import"))
            GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick's import";
        // Xvfb picks a free display and writes its number to standard output.
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server.waitForStarted(5000));
        ASSERT_TRUE(server.waitForReadyRead(10000));
        display = ":" + QString::fromLatin1(server.readAllStandardOutput()).trimmed();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("SDL_NO_SIGNAL_HANDLERS", "1");
        // Only read by sanitizer builds: the session bus library keeps its buffers until exit.
        env.insert("LSAN_OPTIONS", "suppressions=" PAD_LSAN_SUPPRESSIONS);
        program.setProcessEnvironment(env);
        program.start(PAD_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(waitForWindow()) << "the panel never showed";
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
        for (int i = 0; i < 200; ++i) {
            if (!run("xdotool", {"search", "--onlyvisible", "--classname", "padsampler"}).isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QImage screenshot()
    {
        QImage image;
        // Let the first paint land.
        QThread::msleep(300);
        image.loadFromData(run("import", {"-window", "root", "png:-"}), "PNG");
        return image;
    }
};

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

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
    run("xdotool", {"mousemove", "224", "612", "click", "1"});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().right(3000).toStdString();
}

}  // namespace
