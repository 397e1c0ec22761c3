#include "tools/kit/mp3_writer.h"

#include <sndfile.h>

#include <system_error>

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
    if (!file)
        return part.string() + ": " + sf_strerror(nullptr);
    // 0 is the best quality; 0.25 gives a variable bit rate near 190 kbit/s, transparent for these sounds.
    double level = 0.25;
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    const std::vector<float> frames = sound.interleaved();
    const auto count = static_cast<sf_count_t>(sound.frames());
    const sf_count_t written = sf_writef_float(file, frames.data(), count);
    std::string error = written == count ? std::string() : part.string() + ": " + sf_strerror(file);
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

}  // namespace pad::kit
