#include "tests/recorder/recorder_fixture.h"

#include <algorithm>
#include <stdexcept>
#include <stdlib.h>

namespace pad::test {

ScratchFolder::ScratchFolder() : m_previous(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pad-recorder-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    std::filesystem::current_path(m_path);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> ScratchFolder::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

MciError ScriptedInterpreter::send(std::string_view command, std::string& /*reply*/)
{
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
