// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound files made by the tests themselves: tones, ramps, constants, and broken files of every kind.

#include <sndfile.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pad::test {

// value(frame, channel) in -1..1.
using Signal = std::function<float(long frame, int channel)>;

// Writes a file in the given libsndfile format (default 16-bit WAV); fails the test on error.
void writeSound(const std::string& path, int rate, int channels, long frames, const Signal& value, int format = 0);
void writeMp3(const std::string& path, int rate, int channels, long frames, const Signal& value);
void writeText(const std::string& path, const std::string& text);

Signal sine(double hz, double amplitude, int rate = 44100);
Signal constant(float value);
// The level on one channel, silence on the others: two starts told apart in one mix.
Signal onOneChannel(int channel, float level);

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& root() const { return m_path; }

private:
    std::string m_path;
};

// Makes a fresh folder, enters it, and on destruction goes back and removes it (for code that writes into the
// current directory, as the recorder does).
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return m_path; }
    // The names of the regular files in the folder, sorted.
    std::vector<std::string> files() const;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

// A sound file read back as 16-bit samples, interleaved; a file that does not open fails the test.
struct WavSamples {
    SF_INFO info{};
    std::vector<short> samples;
};
WavSamples readWavSamples(const std::string& path);

// Measurements of one channel of interleaved stereo.
double rms(const std::vector<float>& stereo, int channel, long from, long to);
double peak(const std::vector<float>& stereo, int channel, long from, long to);
// Frequency from upward zero crossings between the first and the last.
double zeroCrossingHz(const std::vector<float>& stereo, int channel, long from, long to, int rate);
// Index one past the last frame whose magnitude exceeds the threshold, on either channel.
long soundingFrames(const std::vector<float>& stereo, float threshold = 1e-4f);

}  // namespace pad::test
