// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A take of what the pads play: frames from the engine's mix tap, converted to the take's rate (libsamplerate
// where the engine runs at another) and to its sample size with triangular dither, so that quiet tails fade into
// noise rather than into distortion. The mix flows on the silent clock too, so a take works without any device.

#include "platform/mci/capture_source.h"

#include <cstdint>
#include <vector>

struct SRC_STATE_tag;

namespace pad {

class MixTap;

class MixCaptureSource : public CaptureSource {
public:
    MixCaptureSource(MixTap& tap, std::size_t blockFrames);
    ~MixCaptureSource() override;

    // False when no engine feeds the tap or the format is not recordable.
    bool open(const WaveFormat& format) override;
    // Fills the block with the next frames of the mix. Should the mix stop coming (an output being switched), the
    // block is completed with silence after a short wait, so that a stop is never held up.
    bool read(std::span<std::byte> block) override;

private:
    // Fills m_converted with at least one frame more; false when nothing came within the wait.
    bool convertMore();
    void quantise(const float* stereo, std::size_t frames, std::byte* out);
    float dither();

    MixTap& m_tap;
    std::size_t m_blockFrames;
    WaveFormat m_format;
    bool m_listening = false;
    SRC_STATE_tag* m_resampler = nullptr;
    int m_resamplerRate = 0;  // the tap's rate the resampler was set up for
    std::vector<float> m_in;
    std::vector<float> m_converted;  // stereo frames at the take's rate, not yet in a block
    std::size_t m_convertedStart = 0;
    std::vector<float> m_block;
    std::uint64_t m_noise = 0x9e3779b97f4a7c15ull;
};

}  // namespace pad
