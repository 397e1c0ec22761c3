// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/frame_ring.h"

#include <algorithm>
#include <cstring>

namespace pad {

FrameRing::FrameRing(std::size_t capacity) : m_data(capacity) {}

bool FrameRing::push(std::span<const std::byte> block)
{
    std::size_t written = m_written.load(std::memory_order_relaxed);
    std::size_t read = m_read.load(std::memory_order_acquire);
    // Both counters only grow, so their difference is the bytes held and a full ring is distinct
    // from an empty one.
    if (block.size() > m_data.size() - (written - read))
        return false;
    std::size_t at = written % m_data.size();
    std::size_t head = std::min(block.size(), m_data.size() - at);
    // The copy splits at the end of the ring: with capacity 8, 6 bytes written and a block of 4,
    // two bytes go to offset 6 and two to offset 0.
    std::memcpy(m_data.data() + at, block.data(), head);
    std::memcpy(m_data.data(), block.data() + head, block.size() - head);
    // Published only after the copies, so a reader that sees the new count also sees the bytes.
    m_written.store(written + block.size(), std::memory_order_release);
    return true;
}

FrameRing::Readable FrameRing::readable() const
{
    std::size_t read = m_read.load(std::memory_order_relaxed);
    std::size_t written = m_written.load(std::memory_order_acquire);
    std::size_t available = written - read;
    std::size_t at = read % m_data.size();
    std::size_t head = std::min(available, m_data.size() - at);
    return {std::span(m_data.data() + at, head), std::span(m_data.data(), available - head)};
}

void FrameRing::consume(std::size_t bytes)
{
    // The release store hands the space back to push, so the spans from readable must no longer be
    // used.
    m_read.store(m_read.load(std::memory_order_relaxed) + bytes, std::memory_order_release);
}

}  // namespace pad
