// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A person's desktop for the built program: a private X server (Xvfb) on a free display, a window manager if asked
// for, the program started in it with its own current directory, and the person's hands and eyes: clicks and keys
// through xdotool, screenshots through ImageMagick's import, window states through xprop.
//
// Every wait polls with a generous bound, so that a loaded machine or a sanitizer build is slow but not failed.

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace pad::test {

class DesktopSession {
public:
    enum class Sound {
        // The sound server of the environment (PULSE_SERVER, as the test command starts it).
        EnvironmentServer,
        // No sound server at all: SDL's dummy output. Such a program cannot be heard by tests that listen.
        None,
    };

    struct Options {
        QSize screen{1280, 1024};
        // A window manager (openbox) as on a desktop: minimising, focus for dialogs, decorations it could add.
        bool windowManager = true;
        Sound sound = Sound::EnvironmentServer;
        // The program's current directory; empty: a fresh folder of the session's own.
        QString workingDirectory;
        // The program's command line after its name.
        QStringList programArguments;
        // Leak suppressions for a sanitizer build of the program (read by LeakSanitizer only).
        QString leakSuppressions;
        // Device pixels per logical pixel for the program (QT_SCALE_FACTOR), as on a high-density screen; empty:
        // the toolkit's own choice, 1 on Xvfb.
        QString scaleFactor;
    };

    // The tools a session with these options needs, by name; empty when all are on the PATH.
    static QStringList missingTools(const Options& options);

    explicit DesktopSession(Options options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts the X server and the window manager. Empty on success, else what failed.
    std::string startDesktop();
    // Starts the program and waits until its window shows. Empty on success, else what failed, with the
    // program's last output.
    std::string startProgram(const QString& program);

    // Hands. Points are screen pixels.
    void click(QPoint at, int button = 1);
    // A button pressed there and held, and let go there (the pointer moved first): a press and a release apart.
    void mouseDown(QPoint at, int button = 1);
    void mouseUp(QPoint at, int button = 1);
    void typeText(const QString& text);
    void pressKey(const QString& key);

    // Eyes.
    QImage screenshot();
    // Polls screenshots until one satisfies the test or the time is up; the last one lands in *last.
    bool waitForScreen(const std::function<bool(const QImage&)>& shows, int withinMs, QImage* last = nullptr);
    // Visible windows whose title contains the text.
    QStringList visibleWindowsNamed(const QString& title);
    bool waitForWindowNamed(const QString& title, bool present, int withinMs);
    // The program's windows that are mapped now (the panel, and any dialog it shows).
    QStringList programWindows();
    // The panel's window: the first of the program's windows to show.
    const QString& panelWindow() const { return m_panelWindow; }
    bool panelIsMapped() { return programWindows().contains(m_panelWindow); }
    // Whether the window manager has made the panel the active window (after a dialog closes, say); a click that
    // comes while the manager still moves the focus may be lost, as no person's click would come so soon.
    bool panelIsActive();
    // xprop's text for one property of a window.
    QString windowProperty(const QString& window, const QString& property);

    // The program.
    QProcess& program() { return m_program; }
    bool waitForProgramEnd(int withinMs);
    // The last characters the program wrote to its standard output and error.
    std::string programOutput(int characters = 3000) const;
    const QString& workingDirectory() const { return m_workingDirectory; }
    const QString& display() const { return m_display; }

    // Runs a tool on this display; its standard output, or an empty array when it failed.
    QByteArray run(const QString& tool, const QStringList& arguments, int timeoutMs = 20000, bool* ok = nullptr);

private:
    // xdotool search, again when a window vanished while it looked (it then stops on an X error).
    QStringList searchWindows(const QStringList& arguments);

    Options m_options;
    QTemporaryDir m_folder;
    QString m_workingDirectory;
    QString m_display;
    QString m_panelWindow;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_program;
};

// Sleeps in small steps until the condition holds or the time is up; the condition's last answer.
bool pollUntil(const std::function<bool()>& condition, int withinMs, int stepMs = 30);

}  // namespace pad::test
