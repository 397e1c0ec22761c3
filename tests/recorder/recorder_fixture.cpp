// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/recorder/recorder_fixture.h"

#include <algorithm>
#include <stdexcept>
#include <stdlib.h>

namespace pad::test {

MciError ScriptedInterpreter::send(std::string_view command, std::string& /*reply*/)
{
    // The clock asks for the mode at every tick; that changes nothing, and would only crowd the log.
    if (command.substr(0, 7) != "status ")
        m_log.push_back("cmd " + std::string(command));
    for (const auto& [prefix, code] : failures)
        if (command.substr(0, prefix.size()) == prefix)
            return code;
    return MciOk;
}

std::string ScriptedInterpreter::errorText(MciError code)
{
    m_log.push_back("text " + std::to_string(code));
    return textOverride.empty() ? "text of " + std::to_string(code) : textOverride;
}

void RecorderProgram::msgBox(const std::string& prompt)
{
    TestProgram::msgBox(prompt);
    m_log.push_back("box " + prompt + " | rec=" + (form ? form->rec.Caption() : std::string("?")));
}

}  // namespace pad::test
