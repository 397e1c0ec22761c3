// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound files for the benchmarks, written into a temporary folder that goes with the object.

#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace pad::bench {

// The paths that tone() returns lie inside the folder, so the object must live until whatever
// plays them has read the files.
class BenchFolder {
public:
    BenchFolder()
    {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string;
        // afterwards it holds the folder's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "padbench.XXXXXX").string();
        m_root = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // A stereo tone, in the format the name's extension chooses (.wav or .mp3).
    std::string tone(const std::string& name, double seconds, double hz = 441.0) const
    {
        const std::string path = m_root + "/" + name;
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        const bool mp3 = name.ends_with(".mp3");
        info.format = mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // Opening fails, for one, when the libsndfile in use cannot write MP3. The path is
        // returned all the same, so it does not prove that a file exists.
        if (!file)
            return path;
        const long frames = static_cast<long>(seconds * 44100);
        // Two interleaved samples per frame: 0.05 seconds make 2205 frames and 4410 floats.
        std::vector<float> buffer(static_cast<std::size_t>(frames) * 2);
        for (long i = 0; i < frames; ++i)
            buffer[static_cast<std::size_t>(i) * 2] = buffer[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(
                0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / 44100.0));
        // Counts frames, not single samples, so the channel count is not multiplied in here.
        sf_writef_float(file, buffer.data(), frames);
        sf_close(file);
        return path;
    }

    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

}  // namespace pad::bench
