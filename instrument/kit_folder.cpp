// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/kit_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "panel/form1.h"
#include "platform/audio/sound_files.h"

namespace pad {

// Finds and names the sample files of a kit. soundFilesIn() sorts the names before probing,
// because a directory is listed in no set order; a listing that fails ends the loop and leaves the
// names read so far.
std::vector<std::string> soundFilesIn(const std::string& folder, std::size_t count)
{
    std::vector<std::string> names;
    std::error_code failure;
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> sounds;
    // Probe in name order only until enough are found: a large folder costs no more than its first few files.
    for (const std::string& name : names) {
        if (sounds.size() == count)
            break;
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (readsAsSound(path))
            sounds.push_back(path);
    }
    return sounds;
}

bool isFolder(const std::string& path)
{
    std::error_code failure;
    // The error-code overload makes a failed query answer false where the plain one would throw.
    return !path.empty() && std::filesystem::is_directory(path, failure);
}

void useKitFolder(Form1& form, const std::string& folder)
{
    // Only the paths are put here; index 0 gets S1.mp3 and index 15 gets S16.mp3.
    for (int i = 0; i < 16; ++i)
        form.PadSample(i) = folder + "/S" + std::to_string(i + 1) + ".mp3";
    form.BackgroundSample(0) = folder + "/B1.mp3";
    form.BackgroundSample(1) = folder + "/B2.mp3";
}

}  // namespace pad
