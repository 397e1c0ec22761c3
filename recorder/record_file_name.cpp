// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/record_file_name.h"

#include <filesystem>
#include <system_error>

namespace pad {

std::string recordFileName(std::string dateTime)
{
    for (std::size_t position : {3u, 6u, 11u, 14u, 17u})
        if (position <= dateTime.size())
            dateTime[position - 1] = '_';
    for (char& c : dateTime)
        if (c == '/' || c == '\\')
            c = '_';
    return dateTime + ".WAV";
}

namespace {

// Anything at all under the name counts, a folder or a dangling link too: the save could not take its place.
bool taken(const std::string& name)
{
    std::error_code error;
    return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found && !error;
}

}  // namespace

std::string unusedFileName(const std::string& name)
{
    if (!taken(name))
        return name;
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string candidate;
    // The save itself never replaces a file, so a folder that answers "taken" to everything only ends the search.
    for (int number = 2; number < 10000; ++number) {
        candidate = stem + "_" + std::to_string(number) + extension;
        if (!taken(candidate))
            break;
    }
    return candidate;
}

}  // namespace pad
