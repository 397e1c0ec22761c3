// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/sample.h"

#include <algorithm>
#include <cstring>

namespace pad {

// Stores stereo frames in chunks allocated when first reached, behind a pointer table made at full
// size, so growing never moves what a reader uses.
Sample::Sample() : m_chunks(new float*[MaxChunks]()) {}

Sample::~Sample()
{
    for (int i = 0; i < m_chunksAllocated; ++i)
        delete[] m_chunks[i];
}

int64_t Sample::append(const float* stereo, int64_t frames)
{
    int64_t copied = 0;
    while (copied < frames && m_written < MaxFrames) {
        const int64_t index = m_written >> ChunkShift;
        if (index >= m_chunksAllocated) {
            m_chunks[index] = new float[ChunkFrames * 2];
            m_chunksAllocated = static_cast<int>(index) + 1;
        }
        // Frame 40000 lies in chunk 1 at offset 7232, so this pass copies at most 25536 frames.
        const int64_t offset = m_written & (ChunkFrames - 1);
        const int64_t n = std::min(frames - copied, ChunkFrames - offset);
        std::memcpy(m_chunks[index] + offset * 2, stereo + copied * 2, static_cast<std::size_t>(n) * 2 * sizeof(float));
        copied += n;
        m_written += n;
    }
    // Stored after the copies: a reader that acquires this count also sees the chunk pointers and
    // samples below it.
    m_framesReady.store(m_written, std::memory_order_release);
    return copied;
}

void Sample::finish()
{
    m_complete.store(true, std::memory_order_release);
}

std::size_t Sample::bytes() const
{
    return static_cast<std::size_t>(m_chunksAllocated) * ChunkFrames * 2 * sizeof(float);
}

}  // namespace pad
