// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/global_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace pad {
namespace {

// Byte i holds i + 1, so the values run from 1 to 152 without a repeat. None is 0, the fill of a
// new block, or 0xAA (170), the filler used for read buffers, so each byte shows where it came
// from.
std::array<unsigned char, 152> pattern()
{
    std::array<unsigned char, 152> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);
    return bytes;
}

TEST(GlobalMemory, ZeroFilledBlockRoundTripsThroughItsLockedAddress)
{
    const HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 152);
    ASSERT_NE(block, 0u);
    const Address32 address = GlobalLock(block);
    ASSERT_NE(address, 0u);

    std::array<unsigned char, 152> read;
    // Filled with something other than zero, so that a copy which reports success but writes
    // nothing is not mistaken for a zeroed block.
    read.fill(0xAA);
    ASSERT_TRUE(RtlMoveMemory(read.data(), address, 152));
    EXPECT_EQ(read, (std::array<unsigned char, 152>{}));

    const auto written = pattern();
    ASSERT_TRUE(RtlMoveMemory(address, written.data(), 152));
    // An address inside the block reaches the same bytes: the last four.
    std::array<unsigned char, 4> tail{};
    // Offset 148 holds 149, and the copy ends at offset 151, the block's last byte.
    ASSERT_TRUE(RtlMoveMemory(tail.data(), address + 148, 4));
    EXPECT_EQ(tail, (std::array<unsigned char, 4>{149, 150, 151, 152}));

    EXPECT_EQ(GlobalLock(block), address) << "a fixed block keeps its address";
    EXPECT_EQ(GlobalFree(block), 0u);
}

TEST(GlobalMemory, FreedOrUnknownHandlesFailAndTouchNothing)
{
    // The counters cover the whole process and other cases move them too, so only differences are
    // compared.
    const GlobalMemoryCounts before = globalMemoryCounts();
    const HGLOBAL freed = GlobalAlloc(GMEM_ZEROINIT, 4);
    ASSERT_NE(freed, 0u);
    ASSERT_EQ(GlobalFree(freed), 0u);
    const HGLOBAL live = GlobalAlloc(GMEM_ZEROINIT, 16);
    ASSERT_NE(live, 0u);

    // Besides the freed handle, these are values that were never handed out, one so near the top
    // of the 32-bit range that adding 16 wraps to 0, and an address inside a live block, which is
    // not a handle because only the base is.
    for (const Address32 bad : {freed, Address32{0}, Address32{1}, Address32{0x1234}, Address32{0xFFFFFFF0},
                                static_cast<Address32>(live + 4)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GlobalLock(bad), 0u);
        EXPECT_EQ(GlobalFree(bad), bad) << "a failed free gives the handle back";
    }
    // live + 4 is missing from this list because copying, unlike locking and freeing, accepts an
    // address inside a block.
    for (const Address32 bad : {freed, Address32{0}, Address32{0x1234}}) {
        SCOPED_TRACE(bad);
        std::uint32_t value = 0x11223344;
        EXPECT_FALSE(RtlMoveMemory(&value, bad, 4));
        EXPECT_EQ(value, 0x11223344u);
        EXPECT_FALSE(RtlMoveMemory(bad, &value, 4));
    }
    EXPECT_EQ(GlobalFree(0), 0u);
    EXPECT_EQ(GlobalFree(live), 0u);
    EXPECT_EQ(GlobalFree(live), live) << "a second free fails";

    const GlobalMemoryCounts after = globalMemoryCounts();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks) << "both blocks are gone";
    // The loop freed six bad values; 0 is not counted, which leaves 5, and the repeated free of
    // live adds 1.
    EXPECT_EQ(after.refusedFrees, before.refusedFrees + 5 + 1)
        << "five stray frees (0 frees nothing) and a second free";
}

TEST(GlobalMemory, CopiesNeverReachPastTheBlock)
{
    const HGLOBAL first = GlobalAlloc(GMEM_ZEROINIT, 152);
    // Allocated right after the first, to catch a write that runs over the end.
    const HGLOBAL second = GlobalAlloc(GMEM_ZEROINIT, 152);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    const auto written = pattern();

    struct Case {
        const char* what;
        Address32 offset;
        SIZE_T length;
    };
    // Each pair ends past 152: 0 + 153, 100 + 60 = 160, 152 + 1, and a length that would overflow
    // a 32-bit sum at most offsets. The local arrays also hold just 152 bytes, so the bounds check
    // has to come before any byte moves.
    for (const Case c : {Case{"one byte too long", 0, 153}, Case{"tail too long", 100, 60},
                         Case{"just past the end", 152, 1}, Case{"huge length", 0, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.what);
        // The handle of a fixed block doubles as its address, so offsets can be added to it
        // without a lock.
        EXPECT_FALSE(RtlMoveMemory(first + c.offset, written.data(), c.length));
        std::array<unsigned char, 152> read{};
        read.fill(0xAA);
        EXPECT_FALSE(RtlMoveMemory(read.data(), first + c.offset, c.length));
        // The refusal is total: the part that would have fitted is not copied either.
        EXPECT_EQ(read[0], 0xAA) << "a refused copy writes nothing";
    }
    std::array<unsigned char, 152> untouched{};
    ASSERT_TRUE(RtlMoveMemory(untouched.data(), first, 152));
    EXPECT_EQ(untouched, (std::array<unsigned char, 152>{}));
    ASSERT_TRUE(RtlMoveMemory(untouched.data(), second, 152));
    EXPECT_EQ(untouched, (std::array<unsigned char, 152>{})) << "the neighbouring block is untouched";

    // 148 + 4 = 152, so the end of a copy may touch the end of the block.
    EXPECT_TRUE(RtlMoveMemory(first + 148, written.data(), 4)) << "the last four bytes are in bounds";
    GlobalFree(first);
    GlobalFree(second);
}

TEST(GlobalMemory, FlagsBeyondZeroInitAreRefusedAndPlainFixedWorks)
{
    EXPECT_EQ(GlobalAlloc(0x0002 /* movable */, 4), 0u);
    // One unsupported bit refuses the call as a whole; it is not masked off to leave a zero-filled
    // block.
    EXPECT_EQ(GlobalAlloc(GMEM_ZEROINIT | 0x0002, 4), 0u);
    // Without GMEM_ZEROINIT the contents are not promised, so the case writes before it reads.
    const HGLOBAL plain = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_NE(plain, 0u);
    const std::uint32_t value = 0xCAFEF00D;
    std::uint32_t back = 0;
    ASSERT_TRUE(RtlMoveMemory(GlobalLock(plain), &value, 4));
    ASSERT_TRUE(RtlMoveMemory(&back, GlobalLock(plain), 4));
    EXPECT_EQ(back, value);
    GlobalFree(plain);
}

TEST(GlobalMemory, AFreedAddressIsNotHandedOutAgainAtOnce)
{
    const HGLOBAL first = GlobalAlloc(GMEM_ZEROINIT, 152);
    ASSERT_EQ(GlobalFree(first), 0u);
    // The same size as the block just freed, which makes its old place the most tempting one to
    // reuse.
    const HGLOBAL next = GlobalAlloc(GMEM_ZEROINIT, 152);
    EXPECT_NE(next, first) << "a stale address must not reach the new block";
    std::uint32_t value = 0;
    EXPECT_FALSE(RtlMoveMemory(first, &value, 4));
    GlobalFree(next);
}

TEST(GlobalMemory, AnEmptyBlockHasAnAddressButNoBytes)
{
    // Size 0 still succeeds and needs a nonzero handle, since 0 is how a failed allocation is
    // reported.
    const HGLOBAL empty = GlobalAlloc(GMEM_ZEROINIT, 0);
    ASSERT_NE(empty, 0u);
    EXPECT_EQ(GlobalLock(empty), empty);
    unsigned char byte = 7;
    // A copy of no bytes fits into an empty block; one byte is already past its end.
    EXPECT_TRUE(RtlMoveMemory(&byte, empty, 0));
    EXPECT_FALSE(RtlMoveMemory(&byte, empty, 1));
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(GlobalFree(empty), 0u);
}

}  // namespace
}  // namespace pad
