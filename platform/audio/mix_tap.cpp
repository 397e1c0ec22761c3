// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/mix_tap.h"

#include <algorithm>
#include <cstring>

namespace pad {

// Carries stereo frames from one writer thread to one reader thread through a ring without locks.
// Both positions count frames without wrapping at the capacity, so their difference is the fill.
// Each side copies first and then publishes its own position with release, which the other loads
// with acquire.
MixTap::MixTap() : m_ring(new float[CapacityFrames * 2]()) {}

MixTap& MixTap::program()
{
    static MixTap tap;
    return tap;
}

void MixTap::listen()
{
    // The reader owns the read position: dropping what is left is moving it up to the writer.
    m_readFrame.store(m_writeFrame.load(std::memory_order_acquire), std::memory_order_release);
    m_dropped.store(0, std::memory_order_relaxed);
    // Set last, so a writer that sees the flag also sees the emptied ring and the zeroed count.
    m_listening.store(true, std::memory_order_release);
}

void MixTap::write(const float* frames, int count, int rate) noexcept
{
    if (!m_listening.load(std::memory_order_acquire) || count <= 0)
        return;
    const std::size_t write = m_writeFrame.load(std::memory_order_relaxed);
    const std::size_t free = CapacityFrames - (write - m_readFrame.load(std::memory_order_acquire));
    const std::size_t kept = std::min(free, static_cast<std::size_t>(count));
    for (std::size_t done = 0; done < kept;) {
        // From slot 131000, 200 kept frames are copied as 72 up to the end of the ring, then 128
        // from slot 0.
        const std::size_t at = (write + done) & (CapacityFrames - 1);
        const std::size_t run = std::min(kept - done, CapacityFrames - at);
        std::memcpy(&m_ring[at * 2], frames + done * 2, run * 2 * sizeof(float));
        done += run;
    }
    m_rate.store(rate, std::memory_order_release);
    // Stored after the samples and the rate, so a reader that sees this position finds both.
    m_writeFrame.store(write + kept, std::memory_order_release);
    if (kept < static_cast<std::size_t>(count))
        m_dropped.fetch_add(static_cast<std::size_t>(count) - kept, std::memory_order_relaxed);
}

std::size_t MixTap::read(float* out, std::size_t maxFrames)
{
    const std::size_t read = m_readFrame.load(std::memory_order_relaxed);
    const std::size_t available = m_writeFrame.load(std::memory_order_acquire) - read;
    const std::size_t taken = std::min(available, maxFrames);
    for (std::size_t done = 0; done < taken;) {
        const std::size_t at = (read + done) & (CapacityFrames - 1);
        const std::size_t run = std::min(taken - done, CapacityFrames - at);
        std::memcpy(out + done * 2, &m_ring[at * 2], run * 2 * sizeof(float));
        done += run;
    }
    // Only from here on may the writer reuse these slots.
    m_readFrame.store(read + taken, std::memory_order_release);
    return taken;
}

}  // namespace pad
