// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of a command string: separated by spaces or tabs, compared without regard to case, and the rest of
// the line after a word for the commands that end in free text (a file name).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pad {

// [any] A parse of one command on the caller's thread.
class CommandWords {
public:
    explicit CommandWords(std::string_view command);

    std::size_t size() const { return m_words.size(); }
    std::string_view operator[](std::size_t i) const { return m_words[i].text; }
    // True when word i exists and equals keyword, ignoring case.
    bool is(std::size_t i, std::string_view keyword) const;
    // The text after word i with the spaces around it removed; "" when nothing follows.
    std::string restAfter(std::size_t i) const;
    // Word i as a plain decimal number that fits 32 bits, or nothing.
    std::optional<std::uint32_t> number(std::size_t i) const;

private:
    struct Word {
        std::string_view text;
        std::size_t end;
    };
    std::string_view m_command;
    std::vector<Word> m_words;
};

// An alias as the device table keys it: case does not tell two aliases apart.
std::string aliasKey(std::string_view alias);

}  // namespace pad
