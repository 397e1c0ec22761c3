// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/global_block_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace pad {
namespace {

// Hands out ranges of a 32-bit address space and backs each with its own heap allocation, so an
// address is a key to look up and not a native pointer. allocate looks for a gap between the
// blocks, which the map keeps ordered by base, and resolve uses the same order to turn an address
// back into memory for covers, copyOut and copyIn. The mutex guards the map, the search position
// and the refusal count; findRoom and resolve do not lock and expect the caller to hold it.
constexpr std::uint64_t kGranule = 16;

}  // namespace

void GlobalBlockTable::FreeMemory::operator()(std::byte* memory) const
{
    // The memory comes from malloc or calloc, so it has to go back through free, not delete.
    std::free(memory);
}

GlobalBlockTable::GlobalBlockTable(std::uint64_t first, std::uint64_t end) : m_first(first), m_end(end), m_next(first)
{
}

GlobalBlockTable& GlobalBlockTable::process()
{
    static GlobalBlockTable table;
    return table;
}

Address32 GlobalBlockTable::allocate(std::uint64_t size, bool zeroFill)
{
    const std::uint64_t held = size == 0 ? 1 : size;  // a block of 0 bytes still has an address of its own
    // Refusing oversized requests first keeps the rounding below from overflowing.
    if (held > m_end - m_first)
        return 0;
    // Rounds up to 16 and adds a 16-byte gap: 20 bytes take 32 + 16 = 48. Bases therefore stay
    // multiples of 16.
    const std::uint64_t footprint = (held + kGranule - 1) / kGranule * kGranule + kGranule;

    std::lock_guard lock(m_mutex);
    // Searching onward from the last block delays the reuse of freed ranges. A result of 0 can
    // mean no room because the space starts above 0.
    std::uint64_t base = findRoom(m_next, footprint);
    if (base == 0)
        base = findRoom(m_first, footprint);
    if (base == 0)
        return 0;
    void* memory = zeroFill ? std::calloc(held, 1) : std::malloc(held);
    if (memory == nullptr)
        return 0;
    m_blocks.emplace(base,
                     Block{size, footprint, std::unique_ptr<std::byte, FreeMemory>(static_cast<std::byte*>(memory))});
    m_next = base + footprint;
    return static_cast<Address32>(base);
}

std::uint64_t GlobalBlockTable::findRoom(std::uint64_t start, std::uint64_t footprint) const
{
    std::uint64_t candidate = start;
    auto it = m_blocks.upper_bound(candidate);
    // The block at or before the start may reach past it, so the search begins after that block's
    // footprint.
    if (it != m_blocks.begin()) {
        const auto& [base, block] = *std::prev(it);
        candidate = std::max(candidate, base + block.footprint);
    }
    for (;; ++it) {
        const std::uint64_t limit = it == m_blocks.end() ? m_end : it->first;
        if (candidate + footprint <= limit)
            return candidate;
        if (it == m_blocks.end())
            return 0;
        candidate = std::max(candidate, it->first + it->second.footprint);
    }
}

bool GlobalBlockTable::release(Address32 base)
{
    std::lock_guard lock(m_mutex);
    // Only an exact base matches, and erasing the entry frees its memory. An address inside a
    // block is refused and counted.
    if (m_blocks.erase(base) == 1)
        return true;
    ++m_refusedReleases;
    return false;
}

std::size_t GlobalBlockTable::liveBlocks() const
{
    std::lock_guard lock(m_mutex);
    return m_blocks.size();
}

std::uint64_t GlobalBlockTable::refusedReleases() const
{
    std::lock_guard lock(m_mutex);
    return m_refusedReleases;
}

bool GlobalBlockTable::isBase(Address32 address) const
{
    std::lock_guard lock(m_mutex);
    return m_blocks.count(address) == 1;
}

std::byte* GlobalBlockTable::resolve(Address32 address, std::uint64_t length) const
{
    // Blocks do not overlap, so only the last one starting at or before the address can contain
    // it.
    auto it = m_blocks.upper_bound(address);
    if (it == m_blocks.begin())
        return nullptr;
    --it;
    const std::uint64_t offset = address - it->first;
    // The length is compared with the bytes left after the offset, so no sum can wrap: at offset
    // 16 of a 20-byte block, 4 bytes pass and 5 fail.
    const Block& block = it->second;
    // The 0-byte block: only its base, and only for 0 bytes.
    if (offset >= std::max<std::uint64_t>(block.size, 1) || length > block.size - std::min(offset, block.size)) {
        return nullptr;
    }
    return block.memory.get() + offset;
}

bool GlobalBlockTable::covers(Address32 address, std::uint64_t length) const
{
    std::lock_guard lock(m_mutex);
    return resolve(address, length) != nullptr;
}

bool GlobalBlockTable::copyOut(void* destination, Address32 source, std::uint64_t length) const
{
    // The lock is held through the copy so that no other thread can release the block meanwhile.
    std::lock_guard lock(m_mutex);
    const std::byte* from = resolve(source, length);
    if (from == nullptr || (destination == nullptr && length != 0))
        return false;
    if (length != 0)
        std::memmove(destination, from, length);
    return true;
}

bool GlobalBlockTable::copyIn(Address32 destination, const void* source, std::uint64_t length)
{
    std::lock_guard lock(m_mutex);
    std::byte* to = resolve(destination, length);
    if (to == nullptr || (source == nullptr && length != 0))
        return false;
    // A zero length may come with a null source, which must not reach memmove.
    if (length != 0)
        std::memmove(to, source, length);
    return true;
}

}  // namespace pad
