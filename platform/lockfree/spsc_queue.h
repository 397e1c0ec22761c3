// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bounded single-producer single-consumer queue of small plain values. Neither side locks or allocates, so the
// audio thread may be either end. Capacity is a power of two.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace pad {

template <typename T, std::size_t Capacity>
class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // The producer's thread only (for the engine's queues: [loader] for starts, [audio] for returns). False when
    // full: the value was not queued.
    bool push(const T& value)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity)
            return false;
        m_items[tail & (Capacity - 1)] = value;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // The consumer's thread only ([audio] for starts, [loader] for returns).
    std::optional<T> pop()
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return std::nullopt;
        T value = m_items[head & (Capacity - 1)];
        m_head.store(head + 1, std::memory_order_release);
        return value;
    }

    // [any] A third thread included; a snapshot within 0..Capacity. The head is read first: both counters only
    // grow and the tail never falls behind the head, so a tail read later can only be ahead. Between the two reads
    // the producer may have refilled what the consumer took, hence the clamp.
    std::size_t size() const
    {
        const std::size_t head = m_head.load(std::memory_order_acquire);
        const std::size_t tail = m_tail.load(std::memory_order_acquire);
        return std::min(tail - head, Capacity);
    }

private:
    std::array<T, Capacity> m_items{};
    alignas(64) std::atomic<std::size_t> m_head{0};
    alignas(64) std::atomic<std::size_t> m_tail{0};
};

}  // namespace pad
