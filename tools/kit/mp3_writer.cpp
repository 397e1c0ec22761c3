// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/mp3_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "tools/kit/music.h"

namespace pad::kit {

std::string writeMp3(const std::filesystem::path& path, const StereoBuffer& sound)
{
    const std::filesystem::path part = path.string() + ".part";
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(part.c_str(), SFM_WRITE, &info);
    // Without a handle there is no per-file error to ask for, so null fetches the library's global
    // one.
    if (!file)
        return part.string() + ": " + sf_strerror(nullptr);
    // A constant bit rate: in variable mode the coder smeared the snare's attack into the 1.5 ms of silence ahead
    // of it at -21 dBFS, at a constant rate below -40 dBFS. Level 0.25 gives 256 kbit/s.
    int mode = SF_BITRATE_MODE_CONSTANT;
    // Both settings must come before the first write, when the encoder is set up.
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    double level = 0.25;
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    const std::vector<float> frames = sound.interleaved();
    const auto count = static_cast<sf_count_t>(sound.frames());
    const sf_count_t written = sf_writef_float(file, frames.data(), count);
    std::string error = written == count ? std::string() : part.string() + ": " + sf_strerror(file);
    // Closing flushes the coder's last frames, so it can fail even after a complete write; an
    // earlier error is kept.
    if (sf_close(file) != 0 && error.empty())
        error = part.string() + ": could not finish the file";
    std::error_code ec;
    if (error.empty()) {
        std::filesystem::rename(part, path, ec);
        if (ec)
            error = path.string() + ": " + ec.message();
    }
    if (!error.empty())
        std::filesystem::remove(part, ec);
    return error;
}

double decodedPeak(const std::filesystem::path& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return -1.0;
    // The read below counts frames, not samples, so the block holds 4096 times the channel count.
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    double peak = 0.0;
    sf_count_t got = 0;
    while ((got = sf_readf_float(file, block.data(), 4096)) > 0) {
        for (sf_count_t i = 0; i < got * info.channels; ++i)
            peak = std::max(peak, static_cast<double>(std::fabs(block[static_cast<std::size_t>(i)])));
    }
    sf_close(file);
    return peak;
}

std::string writeMp3AtPeak(const std::filesystem::path& path, StereoBuffer sound, double peakDb)
{
    // A noisy attack's coded peak does not scale exactly with the input, so this may take a few rounds.
    constexpr int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        const std::string error = writeMp3(path, sound);
        if (!error.empty())
            return error;
        const double peak = decodedPeak(path);
        if (peak <= 0.0)
            return path.string() + ": written but unreadable";
        // For a target of -1 dB (0.891) and a decoded peak of 0.95 the correction is 0.938, or
        // -0.55 dB, so another round follows.
        const double correction = std::pow(10.0, peakDb / 20.0) / peak;
        if (std::fabs(20.0 * std::log10(correction)) <= 0.2)
            break;
        // After the fourth round the scaled sound is not written: that round's file stands and the
        // call succeeds.
        sound.scale(static_cast<float>(correction));
    }
    return {};
}

}  // namespace pad::kit
