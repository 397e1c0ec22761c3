// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/global_block_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pad {
namespace {

// A space of 256 addresses: a 16-byte block takes 32 of them (its bytes and a gap), so eight fit.
constexpr std::uint64_t kFirst = 0x10000;
// The first address past the space, 0x10100, so that kEnd - kFirst is its size.
constexpr std::uint64_t kEnd = kFirst + 256;

TEST(GlobalBlockTable, RunsOutOfRoomThenWrapsAroundIntoFreedRanges)
{
    GlobalBlockTable table(kFirst, kEnd);
    std::vector<Address32> blocks;
    for (int i = 0; i < 8; ++i) {
        const Address32 b = table.allocate(16, true);
        ASSERT_NE(b, 0u) << i;
        blocks.push_back(b);
    }
    EXPECT_EQ(table.allocate(16, true), 0u) << "the space is full";

    ASSERT_TRUE(table.release(blocks[2]));
    ASSERT_TRUE(table.release(blocks[3]));
    // One freed range has 32 addresses, too few for 40 bytes; the two together have 64. The block
    // can only be placed if neighbouring free ranges count as one.
    const Address32 reused = table.allocate(40, true);  // needs the room of two freed neighbours
    EXPECT_EQ(reused, blocks[2]);
    EXPECT_TRUE(table.covers(reused, 40));
    // The bound is the 40 bytes asked for, not the larger range set aside for them.
    EXPECT_FALSE(table.covers(reused, 41));
    EXPECT_TRUE(table.covers(blocks[4], 16)) << "the next block is untouched";

    ASSERT_TRUE(table.release(blocks[7]));
    EXPECT_EQ(table.allocate(16, true), blocks[7]) << "the last range is free again";
    EXPECT_EQ(table.allocate(1, true), 0u);
}

// Freed room is left alone while untouched room remains, so an old address stays invalid for as
// long as possible. The wrap-around in the case above happens only because the space was full.
TEST(GlobalBlockTable, NewBlocksGoPastFreedOnesUntilTheSpaceIsUsedUp)
{
    GlobalBlockTable table(kFirst, kEnd);
    const Address32 a = table.allocate(16, true);
    ASSERT_TRUE(table.release(a));
    const Address32 b = table.allocate(16, true);
    EXPECT_GT(b, a);
    EXPECT_FALSE(table.isBase(a));
}

TEST(GlobalBlockTable, RefusesBlocksLargerThanItsSpace)
{
    GlobalBlockTable table(kFirst, kEnd);
    EXPECT_EQ(table.allocate(257, true), 0u);
    // The low 32 bits of 2^40 are all zero, so a size cut to 32 bits would pass for an empty block
    // and be granted.
    EXPECT_EQ(table.allocate(std::uint64_t{1} << 40, true), 0u);
    // The refusals before it must not have used up any room.
    EXPECT_NE(table.allocate(200, true), 0u);
}

}  // namespace
}  // namespace pad
