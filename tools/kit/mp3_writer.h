// SPDX-License-Identifier: GPL-3.0-or-later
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

// The coder moves a sound's peak by up to a decibel or so (a noisy attack gains, a smooth one loses). This writes
// the sound, reads the file back, and while its peak is off `peakDb` by more than 0.2 dB scales the sound by the
// difference and writes it again, a few times at most. Scaling keeps a loop's seam and a one-shot's end intact.
std::string writeMp3AtPeak(const std::filesystem::path& path, StereoBuffer sound, double peakDb);

// The highest sample magnitude of a sound file as libsndfile decodes it, or a negative value if it cannot be read.
double decodedPeak(const std::filesystem::path& path);

}  // namespace pad::kit
