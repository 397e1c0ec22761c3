// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/command_words.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pad {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// std::tolower is undefined for negative values other than EOF, so a char above 127 must pass
// through unsigned char first.
char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

// Words are views into the caller's text, not copies, so that text must outlive this object.
CommandWords::CommandWords(std::string_view command) : m_command(command)
{
    std::size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && isBlank(command[i]))
            ++i;
        std::size_t start = i;
        while (i < command.size() && !isBlank(command[i]))
            ++i;
        // Trailing blanks leave start equal to i, so no empty word is stored. The end offset is
        // kept for restAfter.
        if (i > start)
            m_words.push_back({command.substr(start, i - start), i});
    }
}

bool CommandWords::is(std::size_t i, std::string_view keyword) const
{
    if (i >= m_words.size() || m_words[i].text.size() != keyword.size())
        return false;
    return std::equal(keyword.begin(), keyword.end(), m_words[i].text.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

std::string CommandWords::restAfter(std::size_t i) const
{
    if (i >= m_words.size())
        return {};
    // Only the ends are trimmed, so blanks inside a file name survive: for "save a  my take.wav",
    // word 1 ends at offset 6 and the result is "my take.wav".
    std::string_view rest = m_command.substr(m_words[i].end);
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back()))
        rest.remove_suffix(1);
    return std::string(rest);
}

std::optional<std::uint32_t> CommandWords::number(std::size_t i) const
{
    if (i >= m_words.size())
        return std::nullopt;
    std::string_view text = m_words[i].text;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be digits: "12ms" stops early, "-1" does not parse as unsigned, and
    // 4294967296 is out of range.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string aliasKey(std::string_view alias)
{
    std::string key(alias);
    std::transform(key.begin(), key.end(), key.begin(), lower);
    return key;
}

}  // namespace pad
