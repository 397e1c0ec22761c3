// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/program_services.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pad {

std::string ProgramServices::appPath() const
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path().string();
    return appFolderOf(program);
}

std::string ProgramServices::appFolderOf(const std::filesystem::path& program)
{
    // bin/ and share/ are siblings both where the program is installed and in the build folder.
    const std::filesystem::path folder = program.parent_path();
    const std::filesystem::path shared = folder.parent_path() / "share" / "padsampler";
    std::error_code error;
    if (folder.has_parent_path() && std::filesystem::is_directory(shared, error))
        return shared.lexically_normal().string();
    return folder.string();
}

std::string ProgramServices::now() const
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return generalDateTime(local);
}

bool ProgramServices::fileExists(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string ProgramServices::generalDateTime(const std::tm& local)
{
    // Day first and a four-digit year: the separators stand at the places the recorder's file name relies on.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text.data();
}

}  // namespace pad
