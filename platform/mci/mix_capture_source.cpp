// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mix_capture_source.h"

#include "platform/audio/mix_tap.h"

#include <samplerate.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace pad {
namespace {

constexpr std::size_t ChunkFrames = 512;
// Longer than any period a device asks for, and than a switch to the silent clock takes.
constexpr auto LongestSilence = std::chrono::milliseconds(500);
constexpr auto Poll = std::chrono::milliseconds(2);

}  // namespace

MixCaptureSource::MixCaptureSource(MixTap& tap, std::size_t blockFrames) : m_tap(tap), m_blockFrames(blockFrames) {}

MixCaptureSource::~MixCaptureSource()
{
    // Set only by a successful open, so a source that was refused never stops a listening it did
    // not start.
    if (m_listening)
        m_tap.stopListening();
    if (m_resampler)
        src_delete(m_resampler);
}

bool MixCaptureSource::open(const WaveFormat& format)
{
    // Checked before any state changes, so a refusal leaves the tap untouched.
    if (!format.isRecordable() || !m_tap.fed())
        return false;
    m_format = format;
    m_in.assign(ChunkFrames * 2, 0.0f);
    m_block.assign(m_blockFrames * 2, 0.0f);
    m_converted.reserve(ChunkFrames * 2 * 8);
    m_tap.listen();
    m_listening = true;
    return true;
}

// Takes one chunk from the tap and appends it to m_converted, resampled if the rates differ. It
// polls because the tap returns 0 frames when nothing is waiting.
bool MixCaptureSource::convertMore()
{
    const auto giveUp = std::chrono::steady_clock::now() + LongestSilence;
    std::size_t got = 0;
    while ((got = m_tap.read(m_in.data(), ChunkFrames)) == 0) {
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(Poll);
    }
    const int rate = m_tap.rate();
    // m_convertedStart counts floats, not frames. Dropping the consumed front here keeps the
    // buffer from growing over a long take.
    if (m_convertedStart > 0) {
        m_converted.erase(m_converted.begin(), m_converted.begin() + static_cast<std::ptrdiff_t>(m_convertedStart));
        m_convertedStart = 0;
    }
    // Equal rates need no filter, and a rate of zero or less must not reach the division below.
    if (rate == static_cast<int>(m_format.samplesPerSec) || rate <= 0) {
        m_converted.insert(m_converted.end(), m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(got * 2));
        return true;
    }
    // The tap's rate can change during a take. A new resampler starts without the old one's filter
    // history.
    if (!m_resampler || rate != m_resamplerRate) {
        if (m_resampler)
            src_delete(m_resampler);
        int error = 0;
        m_resampler = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
        m_resamplerRate = rate;
        if (!m_resampler)
            return false;
    }
    const double ratio = static_cast<double>(m_format.samplesPerSec) / rate;
    // Rounded up with 16 frames to spare so the output does not run out: 512 frames from 44100 to
    // 48000 give 557.3, so 558 + 16 = 574 frames of room.
    const std::size_t room = static_cast<std::size_t>(std::ceil(static_cast<double>(got) * ratio)) + 16;
    const std::size_t before = m_converted.size();
    m_converted.resize(before + room * 2);
    SRC_DATA data{};
    data.data_in = m_in.data();
    data.input_frames = static_cast<long>(got);
    data.data_out = m_converted.data() + before;
    data.output_frames = static_cast<long>(room);
    data.src_ratio = ratio;
    data.end_of_input = 0;
    if (src_process(m_resampler, &data) != 0) {
        // Takes back the room added above, so that unwritten samples are never read as sound.
        m_converted.resize(before);
        return false;
    }
    // libsamplerate takes all it is given while the output has room, keeping its filter's history itself.
    m_converted.resize(before + static_cast<std::size_t>(data.output_frames_gen) * 2);
    return true;
}

// Always returns true: a failure in convertMore becomes silence, so CaptureSession never marks the
// input as lost because of this source.
bool MixCaptureSource::read(std::span<std::byte> block)
{
    const std::size_t frames = block.size() / m_format.alignment();
    if (m_block.size() < frames * 2)
        m_block.assign(frames * 2, 0.0f);
    std::size_t filled = 0;
    while (filled < frames) {
        const std::size_t ready = (m_converted.size() / 2) - m_convertedStart / 2;
        if (ready == 0) {
            if (!convertMore()) {
                // Frames already copied stay; only the remainder of the block is silenced. The
                // next read tries the tap again.
                std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(filled * 2),
                          m_block.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0.0f);
                filled = frames;
                break;
            }
            // Success does not promise a frame, since the resampler may hold back its first input
            // until the filter has enough, so the count is taken afresh.
            continue;
        }
        // What does not fit stays in m_converted for the next block, so chunk and block sizes need
        // not match.
        const std::size_t take = std::min(ready, frames - filled);
        std::memcpy(&m_block[filled * 2], &m_converted[m_convertedStart], take * 2 * sizeof(float));
        m_convertedStart += take * 2;
        filled += take;
    }
    quantise(m_block.data(), frames, block.data());
    return true;
}

float MixCaptureSource::dither()
{
    // Two uniform draws in [-0.5, 0.5) added: triangular noise of one step peak, which takes the distortion out of
    // the last bit. xorshift64: no allocation, no lock, different on every call.
    const auto uniform = [this] {
        // The state must never be zero, since xorshift would then stay at zero; from a nonzero
        // seed it cannot get there.
        m_noise ^= m_noise << 13;
        m_noise ^= m_noise >> 7;
        m_noise ^= m_noise << 17;
        // The shift keeps the top 24 bits, which a float holds exactly, so the quotient stays
        // below 1.
        return static_cast<float>(m_noise >> 40) / static_cast<float>(1u << 24) - 0.5f;
    };
    return uniform() + uniform();
}

void MixCaptureSource::quantise(const float* stereo, std::size_t frames, std::byte* out)
{
    const int bits = m_format.bitsPerSample;
    const double full = std::ldexp(1.0, bits - 1) - 1.0;  // 32767 for 16 bits
    const int bytes = bits / 8;
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < m_format.channels; ++c) {
            // Mono takes the mean of both sides, so two full-scale channels cannot exceed full
            // scale; 1.0 and 0.0 give 0.5.
            const float value = m_format.channels == 1 ? 0.5f * (stereo[f * 2] + stereo[f * 2 + 1])
                                                       : stereo[f * 2 + static_cast<std::size_t>(c)];
            // Dither is added in units of one output step, after scaling, and only up to 16 bits.
            // The clamp comes last because dither can push a peak out of range; at 16 bits it
            // allows -32768 to 32767.
            const double scaled = std::clamp(static_cast<double>(value) * full + (bits <= 16 ? dither() : 0.0f),
                                             -full - 1.0, full);
            auto sample = static_cast<int64_t>(std::lround(scaled));
            // Moves -128..127 to 0..255, so silence is stored as 128.
            if (bits == 8)
                sample += 128;  // WAV keeps 8-bit samples unsigned
            // Writes the low byte first, as WAV needs. The unsigned cast keeps the two's
            // complement bits: -2 at 16 bits becomes FE FF.
            for (int b = 0; b < bytes; ++b)
                *out++ = static_cast<std::byte>((static_cast<uint64_t>(sample) >> (8 * b)) & 0xff);
        }
    }
}

}  // namespace pad
