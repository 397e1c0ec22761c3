// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/sound_files.h"

#include <sndfile.h>
#include <sys/stat.h>

namespace pad {

// What the sample decoder asks of a file before it plays it, so that a file taken here is one it can play.
bool readsAsSound(const std::string& path)
{
    struct stat st {};
    // A pipe or a device could block the opening or read forever.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return false;
    const bool playable = info.channels >= 1 && info.samplerate >= 1;
    sf_close(file);
    return playable;
}

}  // namespace pad
