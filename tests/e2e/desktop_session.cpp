// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/desktop_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace pad::test {

namespace {

// Bounds against a hang, far above what an idle machine needs.
constexpr int ServerStartMs = 30000;
constexpr int WindowShowsMs = 40000;

bool have(const QString& tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// SIGTERM first, SIGKILL after three seconds, so a stuck process costs about eight seconds at
// most. One never started is left alone.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

// The condition is tried before the clock is read, so it runs at least once even with a bound of
// 0. With 100 ms and steps of 30, an instant condition is tried at about 0, 30, 60, 90 and 120 ms;
// one that blocks can overrun by its own length.
bool pollUntil(const std::function<bool()>& condition, int withinMs, int stepMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition())
            return true;
        if (clock.elapsed() >= withinMs)
            return false;
        QThread::msleep(static_cast<unsigned long>(stepMs));
    }
}

QStringList DesktopSession::missingTools(const Options& options)
{
    QStringList tools{"Xvfb", "xdotool", "xprop", "import"};
    if (options.windowManager)
        tools << "openbox";
    if (options.sound == Sound::EnvironmentServer)
        tools << "parec"
              << "pactl";
    QStringList missing;
    for (const QString& tool : tools)
        if (!have(tool))
            missing << tool;
    return missing;
}

DesktopSession::DesktopSession(Options options) : m_options(std::move(options))
{
    m_workingDirectory = m_options.workingDirectory.isEmpty() ? m_folder.filePath("cwd") : m_options.workingDirectory;
    QDir().mkpath(m_workingDirectory);
}

// The server goes last, since the other two are its clients. The class declares the folder before
// the processes, so it is removed after them, when none still writes a log there.
DesktopSession::~DesktopSession()
{
    // SIGKILL: an ended program must not get to run anything more; the others are asked politely.
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
    stop(m_windowManager);
    stop(m_server);
}

std::string DesktopSession::startDesktop()
{
    // Xvfb picks a free display and writes its number to the given descriptor.
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                            QString("%1x%2x24").arg(m_options.screen.width()).arg(m_options.screen.height()),
                            "-nolisten", "tcp", "-noreset"});
    if (!m_server.waitForStarted(ServerStartMs))
        return "Xvfb did not start";
    QByteArray number;
    pollUntil(
        [&] {
            // With no event loop, the pipe is read while this call waits. It blocks for up to 100
            // ms itself, hence the step of 0 below.
            m_server.waitForReadyRead(100);
            // The number may come in pieces, so the newline is what proves it complete: "1" could
            // be the start of "12", which becomes ":12".
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() == QProcess::NotRunning;
        },
        ServerStartMs, 0);
    if (number.trimmed().isEmpty())
        return "Xvfb gave no display number: " + m_server.readAllStandardError().toStdString();
    m_display = ":" + QString::fromLatin1(number).trimmed();

    // The display answers a client once its server has set itself up.
    const bool answers = pollUntil(
        [&] {
            bool ok = false;
            // Only the exit code matters: a successful xprop has reached the server, whether or
            // not the property is set, and no manager has set it yet.
            run("xprop", {"-root", "-len", "0", "_NET_SUPPORTING_WM_CHECK"}, 5000, &ok);
            return ok;
        },
        ServerStartMs, 50);
    if (!answers)
        return "the X server on " + m_display.toStdString() + " never answered";
    if (!m_options.windowManager)
        return {};

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setStandardOutputFile(m_folder.filePath("openbox.log"));
    // Both streams share one file. Opening it for standard output empties it at each start, so
    // after a restart the log tells of the latest attempt only.
    m_windowManager.setStandardErrorFile(m_folder.filePath("openbox.log"), QIODevice::Append);
    // The manager is in charge once it has named itself on the root window. Each look is bounded on its own, so
    // that one that hangs (the manager may hold the server while it starts) is followed by another; a manager
    // that gave up is started again.
    const bool managing = pollUntil(
        [&] {
            // state() alone would go on saying Running after an exit, as nothing processes events
            // here; waitForFinished(0) makes QProcess look. That call returns false for a process
            // already known to have ended, so state() is asked as well.
            if (m_windowManager.state() == QProcess::NotRunning || m_windowManager.waitForFinished(0)) {
                m_windowManager.start("openbox", {"--sm-disable"});
                m_windowManager.waitForStarted(ServerStartMs);
            }
            return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, 5000).contains("window id");
        },
        ServerStartMs, 50);
    if (managing)
        return {};
    QFile log(m_folder.filePath("openbox.log"));
    log.open(QIODevice::ReadOnly);
    return "openbox never took charge of the display:\n" + log.readAll().toStdString();
}

std::string DesktopSession::startProgram(const QString& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_NO_SIGNAL_HANDLERS", "1");
    // The program's settings (the recent sets) go to the session's folder, never the user's.
    env.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
    if (!m_options.scaleFactor.isEmpty())
        env.insert("QT_SCALE_FACTOR", m_options.scaleFactor);
    if (!m_options.leakSuppressions.isEmpty())
        env.insert("LSAN_OPTIONS", "suppressions=" + m_options.leakSuppressions);
    if (m_options.sound == Sound::None) {
        // A server address where none listens: the client library neither finds the test command's server nor
        // starts one of its own, and the engine falls back to SDL's dummy output.
        const QString runtime = m_folder.filePath("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("PULSE_SERVER", "unix:" + runtime + "/no-server");
        env.insert("SDL_AUDIODRIVER", "dummy");
    }
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(m_workingDirectory);
    // To a file rather than a pipe: nobody reads a pipe while the test waits, and a full one would stall the program.
    m_program.setStandardOutputFile(m_folder.filePath("program.log"));
    m_program.setStandardErrorFile(m_folder.filePath("program.log"), QIODevice::Append);
    m_program.start(program, m_options.programArguments);
    if (!m_program.waitForStarted(ServerStartMs))
        return "the program did not start: " + m_program.errorString().toStdString();
    // The panel is the program's window that is transient for none: a message box shown at the start (a set that
    // cannot be opened) may be mapped with it and listed before it.
    m_panelWindow.clear();
    const bool shown = pollUntil(
        [&] {
            for (const QString& window : programWindows())
                if (windowProperty(window, "WM_TRANSIENT_FOR").contains("not found"))
                    m_panelWindow = window;
            return m_program.state() == QProcess::NotRunning || !m_panelWindow.isEmpty();
        },
        WindowShowsMs, 50);
    if (!shown || m_program.state() == QProcess::NotRunning)
        return std::string("the panel never showed; the program ") +
               (m_program.state() == QProcess::NotRunning ? "ended" : "runs") + ":\n" + programOutput();
    return {};
}

// A nonzero exit code, a crash, a timeout and a tool that cannot start all give an empty array.
// Since a tool may also succeed without printing, ok is the way to tell the two apart.
QByteArray DesktopSession::run(const QString& tool, const QStringList& arguments, int timeoutMs, bool* ok)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    const bool good = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = good;
    return good ? process.readAllStandardOutput() : QByteArray();
}

void DesktopSession::click(QPoint at, int button)
{
    run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)});
}

void DesktopSession::mouseDown(QPoint at, int button)
{
    run("xdotool",
        {"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", QString::number(button)});
}

void DesktopSession::mouseUp(QPoint at, int button)
{
    run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "mouseup", QString::number(button)});
}

void DesktopSession::typeText(const QString& text)
{
    run("xdotool", {"type", "--delay", "20", text});
}

void DesktopSession::pressKey(const QString& key)
{
    run("xdotool", {"key", key});
}

QImage DesktopSession::screenshot()
{
    QImage image;
    // Uncompressed: a third of the time of a PNG, which counts when a test polls the screen.
    image.loadFromData(run("import", {"-window", "root", "bmp:-"}), "BMP");
    // A failed capture gives a null image, which waitForScreen skips; otherwise the fixed format
    // gives callers one pixel layout.
    return image.convertToFormat(QImage::Format_RGB32);
}

bool DesktopSession::waitForScreen(const std::function<bool(const QImage&)>& shows, int withinMs, QImage* last)
{
    QImage image;
    const bool seen = pollUntil(
        [&] {
            image = screenshot();
            return !image.isNull() && shows(image);
        },
        withinMs);
    // Handed over on a timeout too, so that a failing test can show what was on the screen; null
    // if the last capture failed.
    if (last)
        *last = image;
    return seen;
}

// Does not use run(), which would hide the error text that tells a vanished window from an empty
// result. After five failed tries the list is empty, just as when nothing matches.
QStringList DesktopSession::searchWindows(const QStringList& arguments)
{
    QString found;
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        xdotool.setProcessEnvironment(env);
        xdotool.start("xdotool", QStringList{"search", "--onlyvisible"} + arguments);
        if (!xdotool.waitForFinished(20000)) {
            xdotool.kill();
            xdotool.waitForFinished(2000);
            continue;
        }
        // Exit code 1 with no error is "none found".
        if (!xdotool.readAllStandardError().contains("X Error")) {
            found = QString::fromLatin1(xdotool.readAllStandardOutput());
            break;
        }
    }
    return found.split('\n', Qt::SkipEmptyParts);
}

QStringList DesktopSession::visibleWindowsNamed(const QString& title)
{
    return searchWindows({"--name", title});
}

bool DesktopSession::waitForWindowNamed(const QString& title, bool present, int withinMs)
{
    // With present true this waits for a nonempty list (false != true), with present false for an
    // empty one (true != false).
    return pollUntil([&] { return visibleWindowsNamed(title).isEmpty() != present; }, withinMs, 50);
}

QStringList DesktopSession::programWindows()
{
    return searchWindows({"--classname", "padsampler"});
}

bool DesktopSession::panelIsActive()
{
    // xprop prints the id in hexadecimal after a '#', xdotool in decimal, so both are compared as
    // numbers: "0x1a00007" equals "27262983".
    const QString active = windowProperty("root", "_NET_ACTIVE_WINDOW").section('#', 1).trimmed();
    bool ok = false;
    return !m_panelWindow.isEmpty() && active.toULong(&ok, 16) == m_panelWindow.toULong() && ok;
}

QString DesktopSession::windowProperty(const QString& window, const QString& property)
{
    const QStringList target = window == "root" ? QStringList{"-root"} : QStringList{"-id", window};
    return QString::fromLatin1(run("xprop", target + QStringList{property}));
}

bool DesktopSession::waitForProgramEnd(int withinMs)
{
    // waitForFinished returns false for a process that is no longer running, so an earlier end has
    // to be caught first.
    return m_program.state() == QProcess::NotRunning || m_program.waitForFinished(withinMs);
}

std::string DesktopSession::programOutput(int characters) const
{
    QFile log(m_folder.filePath("program.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Counts bytes, not letters: of a 5000-byte log the default keeps the last 3000, and a shorter
    // log comes back whole.
    return log.readAll().right(characters).toStdString();
}

}  // namespace pad::test
