// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command-interpreter tests share: a scratch folder that is the current directory for one test, commands
// sent through the real mciSendStringA, the sizes in a WAV header, and interpreters with test timings.

#include "platform/api/mci.h"
#include "platform/mci/wave_audio_interpreter.h"
#include "tests/audio/sound_files.h"
#include "tests/mci/synthetic_capture_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pad::test {

// Sends through mciSendStringA; the reply comes back in reply when given.
MciError mci(const std::string& command, std::string* reply = nullptr);
// The text mciGetErrorStringA gives for a code.
std::string mciText(MciError code);
// The sequence the recorder sends to start: close all, open, set to 44100/16/2, record. Returns the first failure.
MciError startRecorderTake();

struct WavHeaderSizes {
    bool valid = false;      // "RIFF"/"WAVE"/"fmt "/"data" where a 44-byte PCM header has them
    std::uint32_t riff = 0;  // the size after the first 8 bytes
    std::uint32_t data = 0;  // the size of the data chunk
};
WavHeaderSizes readWavHeader(const std::filesystem::path& file);

// Test timings: short blocks, sizes rewritten every 100 ms, a connect bound of 500 ms.
WaveAudioOptions syntheticOptions(std::shared_ptr<SyntheticInput> input);

// Installs an interpreter for one test and puts the default back afterwards.
class InstalledInterpreter {
public:
    explicit InstalledInterpreter(std::shared_ptr<MciInterpreter> interpreter);
    ~InstalledInterpreter();
};

}  // namespace pad::test
