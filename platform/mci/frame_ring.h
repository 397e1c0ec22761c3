// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed ring of bytes between the capture thread (the only writer) and the writer thread (the only reader).
// Neither side locks or allocates; a block that does not fit is refused whole, so the caller counts it as lost.

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

namespace pad {

class FrameRing {
public:
    // [UI] Allocates the whole ring now.
    explicit FrameRing(std::size_t capacity);

    // [any]
    std::size_t capacity() const { return m_data.size(); }

    // [capture] Copies the block in, or leaves the ring as it was and returns false when it does not fit.
    bool push(std::span<const std::byte> block);

    // [writer] The bytes ready to read, as up to two spans in order; valid until consume.
    struct Readable {
        std::span<const std::byte> first;
        std::span<const std::byte> second;
        std::size_t size() const { return first.size() + second.size(); }
    };
    Readable readable() const;
    // [writer] Releases the first bytes of what readable gave.
    void consume(std::size_t bytes);

private:
    std::vector<std::byte> m_data;
    std::atomic<std::size_t> m_written{0};  // bytes pushed so far, stored by the capture thread
    std::atomic<std::size_t> m_read{0};     // bytes consumed so far, stored by the writer thread
};

}  // namespace pad
