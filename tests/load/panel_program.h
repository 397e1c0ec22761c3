// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built program, started on a given X display and sound server, with its standard error kept in a file so
// that a sanitizer report or the engine's dropout line can be read after it has ended; and what /proc says of it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

#include "tests/load/x_session.h"

namespace pad::test {

class PanelProgram {
public:
    // folder: its working folder, where recordings land; the standard error file lies there too.
    PanelProgram(XSession& x, const std::string& folder);
    ~PanelProgram();

    // An environment variable for the program, on top of this process's own; before start().
    void setEnvironment(const QString& name, const QString& value) { m_extra.insert(name, value); }
    // The program's command line after its name; before start().
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    // Starts the program and waits for its window (a sanitizer build on a loaded machine takes seconds).
    bool start();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }
    XWindow window() const { return m_window; }
    // Waits for the program to end by itself; true when it ended normally with status 0.
    bool endsWithin(int ms);
    std::string standardError() const;

    // Resident memory in KiB (VmRSS), 0 once the process is gone.
    long residentKb() const;
    // Processor time used so far, user and system, in clock ticks.
    long long cpuTicks() const;

private:
    XSession& m_x;
    std::string m_folder;
    QProcess m_process;
    QProcessEnvironment m_extra;
    QStringList m_arguments;
    XWindow m_window = 0;
};

// What a sanitizer writes when it finds a fault, if the text holds it.
std::string sanitizerReport(const std::string& standardError);
// The engine's line that counts dropouts (underruns or waits for decoding), if the text holds it.
std::string dropoutLine(const std::string& standardError);

// The counts of that line; both 0 when there is none.
struct Dropouts {
    long long underruns = 0;
    long long framesWaited = 0;
};
Dropouts dropouts(const std::string& standardError);

}  // namespace pad::test
