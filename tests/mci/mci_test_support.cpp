// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mci/mci_test_support.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace pad::test {

// The buffer starts zeroed, so the reply is an empty string if nothing is written to it.
MciError mci(const std::string& command, std::string* reply)
{
    std::array<char, 1024> buffer{};
    MciError result = mciSendStringA(command.c_str(), buffer.data(), buffer.size(), nullptr);
    if (reply)
        *reply = buffer.data();
    return result;
}

// Ignores whether the code was known, so tests can also read the text for unknown codes.
std::string mciText(MciError code)
{
    std::array<char, 1024> buffer{};
    mciGetErrorStringA(code, buffer.data(), buffer.size());
    return buffer.data();
}

// Closing everything first lets a test call this again. The first command that fails ends the
// sequence, and its code is returned.
MciError startRecorderTake()
{
    mci("close all");
    for (const char* command :
         {"open new type waveaudio alias capture",
          "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400",
          "record capture"})
        if (MciError result = mci(command); result != MciOk)
            return result;
    return MciOk;
}

WavHeaderSizes readWavHeader(const std::filesystem::path& file)
{
    std::array<char, 44> h{};
    std::ifstream in(file, std::ios::binary);
    WavHeaderSizes sizes;
    // A file shorter than 44 bytes gives the default sizes.
    if (!in.read(h.data(), h.size()))
        return sizes;
    auto le32 = [&](int at) {
        std::uint32_t v = 0;
        // From the highest byte down: 10 B1 02 00 gives 0x2B110, or 176400. The cast keeps bytes
        // from 0x80 up from turning negative.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(h[at + i]);
        return v;
    };
    sizes.valid = std::memcmp(h.data(), "RIFF", 4) == 0 && std::memcmp(h.data() + 8, "WAVEfmt ", 8) == 0 &&
                  std::memcmp(h.data() + 36, "data", 4) == 0;
    // Read even when the marks do not match, so check valid first.
    sizes.riff = le32(4);
    sizes.data = le32(40);
    return sizes;
}

WaveAudioOptions syntheticOptions(std::shared_ptr<SyntheticInput> input)
{
    WaveAudioOptions options;
    // Each call makes a new source over the same input.
    options.source = [input] { return std::make_unique<SyntheticCaptureSource>(input); };
    options.connectTimeout = std::chrono::milliseconds(500);
    options.blockFrames = 256;
    options.sizeInterval = std::chrono::milliseconds(100);
    return options;
}

InstalledInterpreter::InstalledInterpreter(std::shared_ptr<MciInterpreter> interpreter)
{
    setMciInterpreter(std::move(interpreter));
}

InstalledInterpreter::~InstalledInterpreter()
{
    // The interpreter replaced at construction is not restored, so these objects should not be
    // nested.
    setMciInterpreter(nullptr);
}

}  // namespace pad::test
