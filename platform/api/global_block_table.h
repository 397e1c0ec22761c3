// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blocks behind GlobalAlloc, each given a range of a private 32-bit address space so that a 32-bit record field
// can hold its address. A block of n bytes occupies [base, base + n); its base is both its handle and its locked
// address (fixed memory), and every address inside it resolves to it. A freed range is not handed out again until
// the space has been used up once and allocation wraps around, so a stale address almost always resolves to nothing.

#include "platform/api/address32.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace pad {

class GlobalBlockTable {
public:
    // The space handed out: nothing in the lowest 64 KiB (so small numbers are never addresses), nothing at the top.
    static constexpr std::uint64_t kFirstAddress = 0x00010000;
    static constexpr std::uint64_t kEndAddress = 0xFFFF0000;

    // A table over [first, end), both multiples of 16 with first > 0; tests use a small space to see it wrap.
    explicit GlobalBlockTable(std::uint64_t first = kFirstAddress, std::uint64_t end = kEndAddress);

    // Returns the base of a new block of `size` bytes, zero-filled when asked; 0 when memory or address room runs
    // out. Any thread.
    Address32 allocate(std::uint64_t size, bool zeroFill);
    // Frees the block whose base is `base`; false (and nothing freed) for any other value.
    bool release(Address32 base);
    bool isBase(Address32 address) const;
    std::size_t liveBlocks() const;
    std::uint64_t refusedReleases() const;  // release calls that freed nothing
    // True when [address, address + length) lies wholly inside one live block.
    bool covers(Address32 address, std::uint64_t length) const;
    // Copy between native memory and one live block; false and nothing copied unless covers(address, length).
    bool copyOut(void* destination, Address32 source, std::uint64_t length) const;
    bool copyIn(Address32 destination, const void* source, std::uint64_t length);

    // The one table behind the global-memory functions.
    static GlobalBlockTable& process();

private:
    struct FreeMemory {
        void operator()(std::byte* memory) const;
    };
    struct Block {
        std::uint64_t size;
        std::uint64_t footprint;  // size rounded up, plus a gap so that one past the end is no other block
        std::unique_ptr<std::byte, FreeMemory> memory;
    };
    using Blocks = std::map<std::uint64_t, Block>;

    std::uint64_t findRoom(std::uint64_t start, std::uint64_t footprint) const;  // 0 when none
    std::byte* resolve(Address32 address, std::uint64_t length) const;           // nullptr unless covered

    const std::uint64_t m_first;
    const std::uint64_t m_end;
    mutable std::mutex m_mutex;
    Blocks m_blocks;
    std::uint64_t m_next;
    std::uint64_t m_refusedReleases = 0;
};

}  // namespace pad
