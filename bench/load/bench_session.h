// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up that the load benchmarks share: a sound server of their own on the stack asked for (PulseAudio, or
// PipeWire with WirePlumber and its pulse server), an X server of their own, and the built program on both, started
// and ended as often as a benchmark needs; with what the program said of its output once it has ended.
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "tests/audio/sound_files.h"
#include "tests/load/panel_program.h"
#include "tests/load/private_sound_server.h"
#include "tests/load/x_session.h"

namespace pad::test {

class BenchSession {
public:
    // stack: "pulseaudio" or "pipewire"; the server's script follows it.
    explicit BenchSession(const std::string& stack);
    // The servers; false, with the reason on standard error, when one did not start.
    bool open();
    // The program with these arguments and extra environment ("NAME=value"); false, with its standard error
    // printed, when its window did not come. A program still running from before is ended first.
    bool startProgram(const QStringList& arguments = {}, const std::vector<std::string>& environment = {});
    // Ends the program through its own End button; true when it ended normally. Its standard error stays.
    bool endProgram();

    const std::string& stack() const { return m_stack; }
    XSession& x() { return *m_x; }
    PrivateSoundServer& sound() { return m_sound; }
    PanelProgram& program() { return *m_program; }
    const TempFolder& files() const { return m_files; }
    // What the last program said of its output, one "padsampler: " line each (a raised period, a lost server, the
    // dropout count at its end).
    std::vector<std::string> saidOfOutput() const;

private:
    std::string m_stack;
    TempFolder m_files;
    PrivateSoundServer m_sound;
    std::unique_ptr<XSession> m_x;
    std::unique_ptr<PanelProgram> m_program;
};

// The machine's load averages over 1, 5 and 15 minutes, as uptime prints them: the figures depend on them.
std::string loadAverages();

}  // namespace pad::test
