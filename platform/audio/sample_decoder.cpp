// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/sample_decoder.h"

#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/audio/sample.h"

namespace pad {

namespace {

// Channels beyond the first two (centre, surrounds, LFE...) reach both sides at half amplitude, so that nothing of a
// surround file is lost and the front pair keeps its image.
constexpr float ExtraChannelGain = 0.5f;

}  // namespace

SampleDecoder::SampleDecoder(int outputRate) : m_outputRate(outputRate) {}

SampleDecoder::~SampleDecoder()
{
    close();
}

void SampleDecoder::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
    if (m_resampler)
        src_delete(m_resampler);
    m_resampler = nullptr;
}

bool SampleDecoder::open(const std::string& path, std::string& error)
{
    close();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::string("cannot read the file: ") + std::strerror(errno);
        return false;
    }
    // Opening a folder, a pipe or a device could block the loader or read forever.
    if (!S_ISREG(st.st_mode)) {
        error = "not an ordinary file";
        return false;
    }
    SF_INFO info{};
    m_file = sf_open(path.c_str(), SFM_READ, &info);
    if (!m_file) {
        error = std::string("not a sound file this program can read (") + sf_strerror(nullptr) + ")";
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        error = "the file declares no channels or no rate";
        close();
        return false;
    }
    m_fileRate = info.samplerate;
    m_fileChannels = info.channels;
    m_fileBlock.assign(static_cast<std::size_t>(BlockFrames) * static_cast<std::size_t>(m_fileChannels), 0.0f);
    m_stereo.assign(BlockFrames * 2, 0.0f);
    m_full = false;
    const double ratio = static_cast<double>(m_outputRate) / m_fileRate;
    // A header may claim any rate: one the converter cannot take would make its output buffer huge (a 1 Hz file,
    // 1.5 GB) for nothing but silence.
    if (m_fileRate != m_outputRate && !src_is_valid_ratio(ratio)) {
        error = "a rate of " + std::to_string(m_fileRate) + " Hz, which cannot be converted to " +
                std::to_string(m_outputRate) + " Hz";
        close();
        return false;
    }
    if (m_fileRate != m_outputRate) {
        int status = 0;
        m_resampler = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &status);
        if (!m_resampler) {
            error = std::string("no rate converter: ") + src_strerror(status);
            close();
            return false;
        }
        m_converted.assign(static_cast<std::size_t>(BlockFrames * ratio + 64) * 2, 0.0f);
    }
    return true;
}

void SampleDecoder::foldToStereo(const float* in, int64_t frames)
{
    const int ch = m_fileChannels;
    for (int64_t i = 0; i < frames; ++i) {
        const float* f = in + i * ch;
        float left = f[0];
        float right = ch > 1 ? f[1] : f[0];
        for (int c = 2; c < ch; ++c) {
            left += ExtraChannelGain * f[c];
            right += ExtraChannelGain * f[c];
        }
        // A broken file must not put NaN or infinity into the mix, where it would silence every other pad.
        m_stereo[static_cast<std::size_t>(i) * 2] = std::isfinite(left) ? left : 0.0f;
        m_stereo[static_cast<std::size_t>(i) * 2 + 1] = std::isfinite(right) ? right : 0.0f;
    }
    m_stereoFrames = frames;
}

void SampleDecoder::emit(Sample& sample, bool endOfInput)
{
    if (!m_resampler) {
        if (sample.append(m_stereo.data(), m_stereoFrames) < m_stereoFrames)
            m_full = true;
        return;
    }
    SRC_DATA data{};
    data.data_in = m_stereo.data();
    data.input_frames = static_cast<long>(m_stereoFrames);
    data.src_ratio = static_cast<double>(m_outputRate) / m_fileRate;
    data.end_of_input = endOfInput ? 1 : 0;
    // The converter may hold frames back; at the end of input keep pulling until it has given them all.
    do {
        data.data_out = m_converted.data();
        data.output_frames = static_cast<long>(m_converted.size() / 2);
        if (src_process(m_resampler, &data) != 0)
            return;
        if (sample.append(m_converted.data(), data.output_frames_gen) < data.output_frames_gen)
            m_full = true;
        data.data_in += data.input_frames_used * 2;
        data.input_frames -= data.input_frames_used;
    } while (!m_full && (data.input_frames > 0 || (endOfInput && data.output_frames_gen > 0)));
}

bool SampleDecoder::decodeBlock(Sample& sample)
{
    if (!m_file)
        return false;
    const sf_count_t got = sf_readf_float(m_file, m_fileBlock.data(), BlockFrames);
    const bool end = got <= 0;
    foldToStereo(m_fileBlock.data(), std::max<sf_count_t>(got, 0));
    emit(sample, end);
    if (end || m_full) {
        sample.finish();
        close();
        return false;
    }
    return true;
}

}  // namespace pad
