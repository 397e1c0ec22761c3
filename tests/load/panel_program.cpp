// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/load/panel_program.h"

#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace pad::test {

PanelProgram::PanelProgram(XSession& x, const std::string& folder) : m_x(x), m_folder(folder) {}

PanelProgram::~PanelProgram()
{
    // Ends a program that a test left running, so the one that newProgram() makes next does not
    // overlap with it.
    if (running()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PanelProgram::start()
{
    // Taken at each start, so it carries the XDG_RUNTIME_DIR and PULSE_SERVER that
    // PrivateSoundServer's constructor set in this process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_x.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_NO_SIGNAL_HANDLERS", "1");
    // Read by sanitizer builds only: the desktop's libraries keep some buffers until exit.
    env.insert("LSAN_OPTIONS", "suppressions=" PAD_LSAN_SUPPRESSIONS);
    env.insert("UBSAN_OPTIONS", "print_stacktrace=1 halt_on_error=1");
    // Inserted last, so a value from setEnvironment() wins over the inherited one and those above.
    env.insert(m_extra);
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(QString::fromStdString(m_folder));
    m_process.setStandardOutputFile(QString::fromStdString(m_folder + "/stdout.txt"));
    // The file is emptied at each start, so a second program in the same folder leaves only its
    // own text for standardError().
    m_process.setStandardErrorFile(QString::fromStdString(m_folder + "/stderr.txt"));
    m_process.start(PAD_PROGRAM, m_arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    // 600 looks 50 ms apart give the window at least 30 s to appear.
    for (int i = 0; i < 600 && running(); ++i) {
        const auto windows = m_x.visibleWindowsOf("padsampler");
        if (!windows.empty()) {
            m_window = windows.front();
            // The first paint and the sound stream's start, before anyone looks or clicks.
            return m_x.ping(m_window, std::chrono::seconds(20)).has_value();
        }
        QThread::msleep(50);
    }
    return false;
}

bool PanelProgram::endsWithin(int ms)
{
    // The exit code means something only after a normal exit, so the status is checked first.
    // Waiting on a process already seen to finish gives false, so ask once per run.
    return m_process.waitForFinished(ms) && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

std::string PanelProgram::standardError() const
{
    // Read afresh on each call, so a test can poll it while the program still writes.
    std::ifstream file(m_folder + "/stderr.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

long PanelProgram::residentKb() const
{
    std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

long long PanelProgram::cpuTicks() const
{
    std::ifstream stat("/proc/" + std::to_string(pid()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields are counted from the parenthesis that closes it.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skipping the parenthesis and the space makes the state letter the first field read, which is
    // field 3 of the line: hence the count from 3, with user time at 14 and system time at 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

namespace {

std::string lineHolding(const std::string& text, const std::string& what)
{
    const auto at = text.find(what);
    if (at == std::string::npos)
        return "";
    const auto from = text.rfind('\n', at);
    const auto begin = from == std::string::npos ? 0 : from + 1;
    // On a last line without a newline, find() gives npos and substr() stops at the end of the
    // text.
    return text.substr(begin, text.find('\n', at) - begin);
}

}  // namespace

std::string sanitizerReport(const std::string& standardError)
{
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: "}) {
        const auto at = standardError.find(mark);
        // Keeps up to 200 characters before the mark: a mark at 500 starts the excerpt at 300, one
        // at 50 starts it at 0.
        if (at != std::string::npos)
            return standardError.substr(at > 200 ? at - 200 : 0, 3000);
    }
    return "";
}

std::string dropoutLine(const std::string& standardError)
{
    return lineHolding(standardError, "underruns");
}

Dropouts dropouts(const std::string& standardError)
{
    // "padsampler: N output underruns, M frames waited for decoding, K samples not given back during this run"
    Dropouts counts;
    const std::string line = dropoutLine(standardError);
    // "padsampler: 3 output underruns, 512 frames waited" gives 3 and 512; a line of another form
    // leaves the zeros.
    if (!line.empty())
        std::sscanf(line.c_str(), "padsampler: %lld output underruns, %lld frames waited", &counts.underruns,
                    &counts.framesWaited);
    return counts;
}

}  // namespace pad::test
