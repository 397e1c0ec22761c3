#pragma once
// Writes a finished sound as a 44100 Hz stereo MP3 through libsndfile (LAME underneath, gapless: the file decodes
// to exactly the frames written, which the loops rely on).

#include <filesystem>
#include <string>

#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

// Writes beside `path` first and renames into place, so that an interrupted run never leaves a short file that
// looks finished. Returns an empty string on success, else what went wrong.
std::string writeMp3(const std::filesystem::path& path, const StereoBuffer& sound);

}  // namespace pad::kit
