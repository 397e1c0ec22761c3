// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded sample: stereo float frames at the engine's rate, immutable once written. The loader thread appends
// frames while the audio thread already plays the part that is ready, so the frames live in fixed chunks that never
// move, and the count of ready frames is published with release order.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace pad {

class Sample {
public:
    static constexpr int ChunkShift = 15;
    static constexpr int64_t ChunkFrames = int64_t{1} << ChunkShift;
    static constexpr int MaxChunks = 8192;  // about 100 minutes at 44.1 kHz; longer files are cut there
    static constexpr int64_t MaxFrames = ChunkFrames * MaxChunks;

    // [loader] Made there and freed there (or by the loader's shutdown on the UI thread, once its thread has ended);
    // the audio thread reads it through a hold.
    Sample();
    ~Sample();
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;

    // [loader] Copies interleaved stereo frames; returns how many fitted (fewer only at MaxFrames).
    int64_t append(const float* stereo, int64_t frames);
    // [loader] No frames follow; the sample is playable if it holds any.
    void finish();

    // [any] Read complete() before framesReady(): once complete, framesReady() is the final length.
    bool complete() const { return m_complete.load(std::memory_order_acquire); }
    int64_t framesReady() const { return m_framesReady.load(std::memory_order_acquire); }

    // [any] For frames below framesReady(): the chunk holding frame index << ChunkShift.
    const float* chunk(int64_t index) const { return m_chunks[index]; }

    // [loader] Decoded bytes, for the cache's budget.
    std::size_t bytes() const;

private:
    std::unique_ptr<float*[]> m_chunks;
    int m_chunksAllocated = 0;
    int64_t m_written = 0;  // loader's own count
    std::atomic<int64_t> m_framesReady{0};
    std::atomic<bool> m_complete{false};
};

}  // namespace pad
