// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pads play, as the listener hears it: the mixer hands every rendered period (after limiting) to a tap,
// and one reader (the recorder's capture thread) takes the frames out. The audio thread only copies into a
// preallocated ring, and only while a reader listens; a ring that the reader lets fill up drops the new frames and
// counts them, it never waits.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pad {

class MixTap {
public:
    // About 2.7 s at 48 kHz: far more than a capture thread that reads every 23 ms ever falls behind.
    static constexpr std::size_t CapacityFrames = std::size_t{1} << 17;

    MixTap();
    MixTap(const MixTap&) = delete;
    MixTap& operator=(const MixTap&) = delete;

    // The tap of the running program, which the default output's engine feeds.
    static MixTap& program();

    // UI thread, when a mixer is set to feed this tap or stops feeding it.
    void setFed(bool fed) { m_fed.store(fed, std::memory_order_release); }
    // Any thread: true while a mixer feeds the tap (a reader that opens without one would wait for ever).
    bool fed() const { return m_fed.load(std::memory_order_acquire); }

    // Reader thread. Starts keeping frames from the next period on, with nothing left from an earlier listen.
    void listen();
    // Reader thread. Keeps no more frames.
    void stopListening() { m_listening.store(false, std::memory_order_release); }
    // Any thread.
    bool listening() const { return m_listening.load(std::memory_order_acquire); }

    // Audio thread: one period of interleaved stereo at the mixer's rate. Copies it while a reader listens.
    void write(const float* frames, int count, int rate) noexcept;

    // Reader thread: moves up to maxFrames interleaved stereo frames into out; returns how many.
    std::size_t read(float* out, std::size_t maxFrames);
    // Reader thread: the rate of the frames that read() returns next.
    int rate() const { return m_rate.load(std::memory_order_acquire); }
    // Any thread: frames the audio thread could not keep because the ring was full, since the last listen().
    uint64_t droppedFrames() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    std::unique_ptr<float[]> m_ring;  // CapacityFrames stereo frames
    alignas(64) std::atomic<std::size_t> m_readFrame{0};
    alignas(64) std::atomic<std::size_t> m_writeFrame{0};
    std::atomic<bool> m_listening{false};
    std::atomic<bool> m_fed{false};
    std::atomic<int> m_rate{0};
    std::atomic<uint64_t> m_dropped{0};
};

}  // namespace pad
