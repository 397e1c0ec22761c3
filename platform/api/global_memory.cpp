// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/global_memory.h"

#include "platform/api/global_block_table.h"

namespace pad {

// Puts the global-memory functions over the one process-wide block table, which does the locking
// and the range checks. A handle is the block's base address, so GlobalLock only confirms it and
// hands it back.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    if ((uFlags & ~GMEM_ZEROINIT) != 0)
        return 0;
    return GlobalBlockTable::process().allocate(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
}

Address32 GlobalLock(HGLOBAL hMem)
{
    return hMem != 0 && GlobalBlockTable::process().isBase(hMem) ? hMem : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    // Returning before release keeps a free of 0 out of the refused count.
    if (hMem == 0)
        return 0;
    return GlobalBlockTable::process().release(hMem) ? 0 : hMem;
}

bool RtlMoveMemory(void* Destination, Address32 Source, SIZE_T Length)
{
    return GlobalBlockTable::process().copyOut(Destination, Source, Length);
}

bool RtlMoveMemory(Address32 Destination, const void* Source, SIZE_T Length)
{
    return GlobalBlockTable::process().copyIn(Destination, Source, Length);
}

bool isGlobalRange(Address32 address, std::uint64_t length)
{
    return GlobalBlockTable::process().covers(address, length);
}

GlobalMemoryCounts globalMemoryCounts()
{
    // Each count is read under its own lock, so another thread's call can fall between the two.
    const GlobalBlockTable& table = GlobalBlockTable::process();
    return {table.liveBlocks(), table.refusedReleases()};
}

}  // namespace pad
