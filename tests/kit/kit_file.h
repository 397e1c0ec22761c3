// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A kit file decoded whole through libsndfile, as the player reads it.

#include <cstddef>
#include <string>
#include <vector>

namespace pad::test {

struct DecodedFile {
    bool opened = false;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved

    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float at(std::size_t frame, int channel) const
    {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

// Reads until libsndfile returns no more frames: an MP3's frame count in the header is only an estimate.
DecodedFile decodeFile(const std::string& path);

}  // namespace pad::test
