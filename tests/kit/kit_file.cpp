// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/kit/kit_file.h"

#include <sndfile.h>

namespace pad::test {

// A path that does not open gives the default DecodedFile, with opened false and no samples.
DecodedFile decodeFile(const std::string& path)
{
    DecodedFile out;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return out;
    out.opened = true;
    out.sampleRate = info.samplerate;
    out.channels = info.channels;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t got = 0;
    // The count got is in frames, so in stereo a last block of 100 frames adds 200 floats.
    while ((got = sf_readf_float(file, block.data(), 4096)) > 0)
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(file);
    return out;
}

}  // namespace pad::test
