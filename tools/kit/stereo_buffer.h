// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A block of stereo audio in two float channels, the unit that voices, effects and the writer exchange.

#include <cstddef>
#include <vector>

namespace pad::kit {

using Mono = std::vector<float>;

class StereoBuffer {
public:
    explicit StereoBuffer(std::size_t frames = 0) : m_left(frames, 0.0f), m_right(frames, 0.0f) {}

    std::size_t frames() const { return m_left.size(); }
    float* left() { return m_left.data(); }
    float* right() { return m_right.data(); }
    const float* left() const { return m_left.data(); }
    const float* right() const { return m_right.data(); }

    // Adds `voice` at frame `offset`, panned (-1 left .. 1 right, constant power) and scaled by `gain`. Frames past
    // the end are dropped, or carried round to the start when `wrap` is set (a loop's tail sounds in its beginning).
    void addMono(const Mono& voice, std::size_t offset, float gain, float pan, bool wrap);
    void addStereo(const StereoBuffer& other, std::size_t offset, float gain, bool wrap);

    void scale(float gain);
    float peak() const;
    // Interleaved left/right frames, as the sound file wants them.
    std::vector<float> interleaved() const;

private:
    std::vector<float> m_left;
    std::vector<float> m_right;
};

}  // namespace pad::kit
