// SPDX-License-Identifier: GPL-3.0-or-later
// The ring between capture and writer: order across the wrap, and a block that does not fit left out whole.

#include "platform/mci/frame_ring.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pad {
namespace {

std::vector<std::byte> bytes(std::size_t count, int first)
{
    std::vector<std::byte> v(count);
    for (std::size_t i = 0; i < count; ++i)
        v[i] = static_cast<std::byte>(first + static_cast<int>(i));
    return v;
}

std::vector<std::byte> takeAll(FrameRing& ring)
{
    FrameRing::Readable r = ring.readable();
    std::vector<std::byte> out(r.first.begin(), r.first.end());
    out.insert(out.end(), r.second.begin(), r.second.end());
    ring.consume(r.size());
    return out;
}

TEST(FrameRing, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit)
{
    FrameRing ring(10);
    ASSERT_TRUE(ring.push(bytes(6, 0)));
    EXPECT_EQ(takeAll(ring), bytes(6, 0));
    ASSERT_TRUE(ring.push(bytes(7, 10)));  // wraps: 4 bytes at the end, 3 at the start
    EXPECT_EQ(ring.readable().first.size(), 4u);
    EXPECT_FALSE(ring.push(bytes(4, 50)));  // 3 free: refused whole, nothing of it enters
    ASSERT_TRUE(ring.push(bytes(3, 17)));   // exactly full
    EXPECT_FALSE(ring.push(bytes(1, 99)));
    EXPECT_EQ(takeAll(ring), bytes(10, 10));
    EXPECT_EQ(ring.readable().size(), 0u);
}

}  // namespace
}  // namespace pad
