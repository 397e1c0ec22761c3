// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/audio/sound_files.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace pad::test {

// The signal is called once per frame and channel, and the whole sound is built in memory before
// it is written. A failed ASSERT returns from this function only, so the calling test goes on.
void writeSound(const std::string& path, int rate, int channels, long frames, const Signal& value, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format ? format : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        double quality = 0.2;
        // Set before the first write, since the encoder takes its settings when encoding begins.
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
    }
    // Interleaved: in stereo, the second channel of frame 3 is at 3 * 2 + 1 = 7.
    std::vector<float> buffer(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[static_cast<std::size_t>(i * channels + c)] = value(i, c);
    // The writef call counts frames, not single samples, so the result is compared with frames
    // whatever the channel count.
    ASSERT_EQ(sf_writef_float(file, buffer.data(), frames), frames);
    sf_close(file);
}

void writeMp3(const std::string& path, int rate, int channels, long frames, const Signal& value)
{
    writeSound(path, rate, channels, frames, value, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

Signal sine(double hz, double amplitude, int rate)
{
    // Captured by value, because the returned function outlives this call. The phase comes from
    // the frame number, so no rounding error builds up over a long tone.
    return [hz, amplitude, rate](long frame, int) {
        return static_cast<float>(amplitude *
                                  std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(frame) / rate));
    };
}

Signal constant(float value)
{
    return [value](long, int) { return value; };
}

Signal onOneChannel(int channel, float level)
{
    return [channel, level](long, int c) { return c == channel ? level : 0.0f; };
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "padtest.XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself, so it needs a writable buffer, and the
    // pointer it returns is into that buffer.
    const char* made = ::mkdtemp(pattern.data());
    if (!made)
        throw std::runtime_error("no temporary folder");
    m_path = made;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// The current directory is saved before the body changes it, so the destructor can go back.
ScratchFolder::ScratchFolder() : m_previous(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pad-scratch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    std::filesystem::current_path(m_path);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // Leaves the folder before deleting it; the error_code overloads keep the destructor from
    // throwing.
    std::filesystem::current_path(m_previous, ignored);
    // Gives the owner full rights again, in case a test took them away: without them the folder's
    // entries could not be removed.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> ScratchFolder::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

WavSamples readWavSamples(const std::string& path)
{
    WavSamples read;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &read.info);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; on
    // failure the samples stay empty.
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    if (file) {
        read.samples.resize(static_cast<std::size_t>(read.info.frames * read.info.channels));
        sf_readf_short(file, read.samples.data(), read.info.frames);
        sf_close(file);
    }
    return read;
}

// Covers frames from up to but not including to, which must lie within the buffer; an empty range
// gives 0. A full-level sine of amplitude 0.5 gives about 0.354.
double rms(const std::vector<float>& stereo, int channel, long from, long to)
{
    double sum = 0.0;
    for (long i = from; i < to; ++i)
        sum += static_cast<double>(stereo[static_cast<std::size_t>(i * 2 + channel)]) *
               stereo[static_cast<std::size_t>(i * 2 + channel)];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double peak(const std::vector<float>& stereo, int channel, long from, long to)
{
    double best = 0.0;
    for (long i = from; i < to; ++i)
        best = std::max(best, static_cast<double>(std::fabs(stereo[static_cast<std::size_t>(i * 2 + channel)])));
    return best;
}

double zeroCrossingHz(const std::vector<float>& stereo, int channel, long from, long to, int rate)
{
    long first = -1;
    long last = -1;
    int crossings = 0;
    // Starts one frame in, because each step also reads the frame before.
    for (long i = from + 1; i < to; ++i) {
        const float a = stereo[static_cast<std::size_t>((i - 1) * 2 + channel)];
        const float b = stereo[static_cast<std::size_t>(i * 2 + channel)];
        // Zero counts as the upper side, so a sample of exactly 0 on the way up is counted once.
        if (a < 0.0f && b >= 0.0f) {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // N crossings enclose N - 1 periods: 11 crossings spread over 441 frames at 44100 Hz give 10 *
    // 44100 / 441 = 1000 Hz.
    return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

long soundingFrames(const std::vector<float>& stereo, float threshold)
{
    // Searches backwards with i one past the frame tested: if frame 99 is the last loud one, the
    // result is 100, and silence gives 0.
    for (long i = static_cast<long>(stereo.size() / 2); i > 0; --i)
        if (std::fabs(stereo[static_cast<std::size_t>((i - 1) * 2)]) > threshold ||
            std::fabs(stereo[static_cast<std::size_t>((i - 1) * 2 + 1)]) > threshold)
            return i;
    return 0;
}

}  // namespace pad::test
