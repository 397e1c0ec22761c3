// The queue between threads: every value arrives once, in order, however the two sides interleave.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/audio/spsc_queue.h"

namespace pad::test {
namespace {

TEST(SpscQueue, FullRefusesAndEmptyYieldsNothing)
{
    SpscQueue<int, 4> queue;
    EXPECT_FALSE(queue.pop());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.push(i));
    EXPECT_FALSE(queue.push(99)) << "a full queue must refuse, not overwrite";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(queue.pop(), i);
    EXPECT_FALSE(queue.pop());
}

TEST(SpscQueue, TwoThreadsPassAMillionValuesInOrder)
{
    SpscQueue<std::uint64_t, 64> queue;
    constexpr std::uint64_t count = 1'000'000;
    std::thread producer([&] {
        for (std::uint64_t i = 0; i < count;)
            if (queue.push(i))
                ++i;
    });
    std::uint64_t expected = 0;
    while (expected < count) {
        if (const auto value = queue.pop()) {
            ASSERT_EQ(*value, expected);
            ++expected;
        }
    }
    producer.join();
    EXPECT_FALSE(queue.pop());
}

}  // namespace
}  // namespace pad::test
