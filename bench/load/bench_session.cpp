// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/load/bench_session.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/load/panel_places.h"

namespace pad::test {

namespace {

// Set before the server starts, since its script and every program started afterwards read it.
std::string withStack(const std::string& stack)
{
    ::setenv("PAD_SOUND_STACK", stack.c_str(), 1);
    return stack;
}

}  // namespace

// The stack's name passes through withStack in the first initialiser, and m_stack is declared
// before m_sound, so PAD_SOUND_STACK is set by the time the server object is built. Members go in
// reverse: program, X session, sound server, then the folder.
BenchSession::BenchSession(const std::string& stack) : m_stack(withStack(stack)), m_sound(m_files.path("sound")) {}

bool BenchSession::open()
{
    if (!m_sound.start()) {
        std::fprintf(stderr, "the sound server (%s) did not start\n", m_stack.c_str());
        return false;
    }
    // Made only after the sound server runs; startProgram and endProgram dereference m_x, so a
    // successful open() must come before either.
    m_x = std::make_unique<XSession>();
    if (!m_x->ok()) {
        std::fprintf(stderr, "%s\n", m_x->why().c_str());
        return false;
    }
    return true;
}

bool BenchSession::startProgram(const QStringList& arguments, const std::vector<std::string>& environment)
{
    // Must come before the replacement below, which discards the old program object together with
    // its saved standard error.
    if (m_program && m_program->running())
        endProgram();
    m_program = std::make_unique<PanelProgram>(*m_x, m_files.root());
    m_program->setArguments(arguments);
    for (const std::string& variable : environment) {
        // Splits at the first equals sign, so "A=b=c" sets A to "b=c".
        const auto equals = variable.find('=');
        m_program->setEnvironment(QString::fromStdString(variable.substr(0, equals)),
                                  QString::fromStdString(variable.substr(equals + 1)));
    }
    if (!m_program->start()) {
        std::fprintf(stderr, "the panel did not start:\n%s\n", m_program->standardError().c_str());
        return false;
    }
    return true;
}

bool BenchSession::endProgram()
{
    // Needs a program from startProgram; the click is followed by a wait of at most 30 seconds for
    // its exit.
    m_x->click(centreOf("Command18"));
    return m_program->endsWithin(30000);
}

std::vector<std::string> BenchSession::saidOfOutput() const
{
    std::vector<std::string> lines;
    if (!m_program)
        return lines;
    const std::string errors = m_program->standardError();
    std::size_t from = 0;
    // A last line without a newline is still examined before the break; text that ends in a
    // newline stops here instead, with no empty line.
    while (from < errors.size()) {
        const std::size_t end = errors.find('\n', from);
        const std::string line = errors.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.rfind("padsampler: ", 0) == 0)
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return lines;
}

std::string loadAverages()
{
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    // A field that cannot be read leaves its figure at zero.
    file >> one >> five >> fifteen;
    char text[96];
    std::snprintf(text, sizeof text, "load average %.2f, %.2f, %.2f", one, five, fifteen);
    return text;
}

}  // namespace pad::test
