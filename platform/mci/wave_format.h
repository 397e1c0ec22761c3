// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PCM format of a capture device: what "set" changes and what the WAV header and the input stream carry.

#include <cstdint>

namespace pad {

// [any] A plain value.
struct WaveFormat {
    std::uint32_t samplesPerSec = 44100;
    std::uint16_t bitsPerSample = 16;
    std::uint16_t channels = 2;

    std::uint32_t alignment() const { return channels * (bitsPerSample / 8u); }  // bytes per frame
    std::uint32_t bytesPerSec() const { return samplesPerSec * alignment(); }

    // True for the formats the capture path records: 8, 16, 24 or 32 bits, mono or stereo, 8 to 192 kHz.
    bool isRecordable() const
    {
        bool bitsOk = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
        return bitsOk && (channels == 1 || channels == 2) && samplesPerSec >= 8000 && samplesPerSec <= 192000;
    }
};

inline bool operator==(const WaveFormat& a, const WaveFormat& b)
{
    return a.samplesPerSec == b.samplesPerSec && a.bitsPerSample == b.bitsPerSample && a.channels == b.channels;
}

}  // namespace pad
