// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The global-memory functions a 32-bit program hands blocks to the mixer with. Handles and addresses are 32-bit
// values of the block table's private address space (platform/api/global_block_table.h): a block's handle is also its
// locked address, as for the platform's fixed memory, and any address inside a live block resolves to it. Freed or
// unknown values fail and touch nothing; no copy ever reaches past the end of a block. Any thread.

#include "platform/api/address32.h"

#include <cstddef>
#include <cstdint>

namespace pad {

using HGLOBAL = Address32;  // 0 is no block
using SIZE_T = std::uint32_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A fixed block of dwBytes bytes, zero-filled with GMEM_ZEROINIT; 0 when out of memory or for any other flag
// (movable and discardable memory are not offered).
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);

// The block's address (its handle); 0 for a freed or unknown handle. Fixed blocks need no unlocking.
Address32 GlobalLock(HGLOBAL hMem);

// 0 when the block was freed; hMem itself when it was no live block (nothing is freed then). 0 frees nothing.
HGLOBAL GlobalFree(HGLOBAL hMem);

// Copies Length bytes between native memory and a block, overlap allowed. The block side [address, address +
// Length) must lie wholly inside one live block: otherwise nothing is copied and the result is false (the
// platform's own has no result; ours says whether the bytes moved).
bool RtlMoveMemory(void* Destination, Address32 Source, SIZE_T Length);
bool RtlMoveMemory(Address32 Destination, const void* Source, SIZE_T Length);

// For the platform layer: true when [address, address + length) lies wholly inside one live block.
bool isGlobalRange(Address32 address, std::uint64_t length);

// For tests of callers: blocks allocated and not yet freed, and GlobalFree calls on a non-zero value that freed
// nothing (a second free, a stray handle). Compare before and after the code under test.
struct GlobalMemoryCounts {
    std::size_t liveBlocks;
    std::uint64_t refusedFrees;
};
GlobalMemoryCounts globalMemoryCounts();

}  // namespace pad
