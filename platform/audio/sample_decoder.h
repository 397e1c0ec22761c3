// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a sound file block by block into a Sample: any channel count folded to stereo, any rate converted to the
// engine's. Loader thread only.

#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;
typedef struct SRC_STATE_tag SRC_STATE;

namespace pad {

class Sample;

class SampleDecoder {
public:
    static constexpr int BlockFrames = 4096;

    // [loader] Every member (and any one thread that decodes on its own, as the tests and the fuzzer do).
    explicit SampleDecoder(int outputRate);
    ~SampleDecoder();
    SampleDecoder(const SampleDecoder&) = delete;
    SampleDecoder& operator=(const SampleDecoder&) = delete;

    // Opens an ordinary sound file. False, with a reason, for anything else (a folder, a text file, no file).
    bool open(const std::string& path, std::string& error);

    // Decodes one block into the sample. False once the file is exhausted: the sample is then finished.
    bool decodeBlock(Sample& sample);

    int fileRate() const { return m_fileRate; }
    int fileChannels() const { return m_fileChannels; }

private:
    void foldToStereo(const float* in, int64_t frames);
    void emit(Sample& sample, bool endOfInput);
    void close();

    int m_outputRate;
    int m_fileRate = 0;
    int m_fileChannels = 0;
    SNDFILE* m_file = nullptr;
    SRC_STATE* m_resampler = nullptr;
    std::vector<float> m_fileBlock;
    std::vector<float> m_stereo;
    int64_t m_stereoFrames = 0;
    std::vector<float> m_converted;
    bool m_full = false;
};

}  // namespace pad
