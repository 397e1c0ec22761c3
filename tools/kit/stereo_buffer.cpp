// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/stereo_buffer.h"

#include <algorithm>
#include <cmath>

namespace pad::kit {

// Mixes, scales and measures audio held in two channels of equal length. Voices and whole buffers
// are summed onto what is already there, and nothing is clipped, so a mix may pass 1 until it is
// scaled down.
void StereoBuffer::addMono(const Mono& voice, std::size_t offset, float gain, float pan, bool wrap)
{
    // Maps pan -1..1 to an angle of 0..pi/2. The factor sqrt(2) makes a centred voice keep its
    // gain on both sides (0.707 * 1.414 = 1), while a hard-panned one gets 1.414 on its side.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    const float gl = gain * std::cos(angle) * std::sqrt(2.0f);
    const float gr = gain * std::sin(angle) * std::sqrt(2.0f);
    const std::size_t n = frames();
    if (n == 0)
        return;
    for (std::size_t i = 0; i < voice.size(); ++i) {
        std::size_t at = offset + i;
        if (at >= n) {
            if (!wrap)
                break;
            // The remainder also covers voices that go round more than once: with 100 frames,
            // position 305 lands on 5.
            at %= n;
        }
        m_left[at] += gl * voice[i];
        m_right[at] += gr * voice[i];
    }
}

void StereoBuffer::addStereo(const StereoBuffer& other, std::size_t offset, float gain, bool wrap)
{
    const std::size_t n = frames();
    if (n == 0)
        return;
    for (std::size_t i = 0; i < other.frames(); ++i) {
        std::size_t at = offset + i;
        if (at >= n) {
            if (!wrap)
                break;
            at %= n;
        }
        m_left[at] += gain * other.m_left[i];
        m_right[at] += gain * other.m_right[i];
    }
}

void StereoBuffer::scale(float gain)
{
    for (float& s : m_left)
        s *= gain;
    for (float& s : m_right)
        s *= gain;
}

float StereoBuffer::peak() const
{
    float p = 0.0f;
    for (float s : m_left)
        p = std::max(p, std::fabs(s));
    for (float s : m_right)
        p = std::max(p, std::fabs(s));
    return p;
}

std::vector<float> StereoBuffer::interleaved() const
{
    std::vector<float> out(2 * frames());
    for (std::size_t i = 0; i < frames(); ++i) {
        out[2 * i] = m_left[i];
        out[2 * i + 1] = m_right[i];
    }
    return out;
}

}  // namespace pad::kit
