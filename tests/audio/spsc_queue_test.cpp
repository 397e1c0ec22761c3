// The queue between threads: every value arrives once, in order, however the two sides interleave.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/lockfree/spsc_queue.h"

namespace pad::test {
namespace {

// All four slots must be usable, with none held back to tell full from empty. The last pop shows
// that the refused 99 left nothing behind.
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

// A million values through 64 slots reuse each slot many times, so mistakes at the wrap have room
// to show.
TEST(SpscQueue, TwoThreadsPassAMillionValuesInOrder)
{
    SpscQueue<std::uint64_t, 64> queue;
    constexpr std::uint64_t count = 1'000'000;
    std::thread producer([&] {
        // The counter moves only after a successful push, so a refused value is offered again.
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
    // With the producer joined nothing more can arrive, so a leftover here would be a duplicate.
    EXPECT_FALSE(queue.pop());
}

TEST(SpscQueue, SizeSeenFromAThirdThreadStaysWithinCapacity)
{
    // The engine asks for pendingStarts from the UI thread while the loader pushes and the audio thread pops.
    constexpr std::size_t capacity = 8;
    SpscQueue<std::uint64_t, capacity> queue;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (std::uint64_t i = 0; i < 2'000'000;)
            if (queue.push(i))
                ++i;
    });
    std::thread consumer([&] {
        for (std::uint64_t taken = 0; taken < 2'000'000;)
            if (queue.pop())
                ++taken;
        done = true;
    });
    std::size_t largest = 0;
    std::uint64_t reads = 0;
    // The size is unsigned, so a count that slipped below zero would appear as a huge maximum and
    // break the same bound.
    while (!done) {
        largest = std::max(largest, queue.size());
        ++reads;
    }
    producer.join();
    consumer.join();
    EXPECT_LE(largest, capacity) << "over " << reads << " reads";
    // Both threads have finished after equal numbers of pushes and pops, so the size must be exact
    // here.
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace pad::test
