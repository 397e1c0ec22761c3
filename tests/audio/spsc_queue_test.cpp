// SPDX-License-Identifier: GPL-3.0-or-later
// The queue between threads: every value arrives once, in order, however the two sides interleave.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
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

TEST(SpscQueue, TwoThreadsPassEveryValueInOrder)
{
    // Two spinning threads on a loaded machine may share one core, a queue's worth of values a time slice: the
    // producer stops after a million values or two seconds, whichever comes first, and every value it pushed
    // arrives once and in order.
    constexpr std::size_t capacity = 64;
    constexpr std::uint64_t count = 1'000'000;
    SpscQueue<std::uint64_t, capacity> queue;
    std::atomic<bool> stop{false}, produced{false};
    std::atomic<std::uint64_t> pushed{0};
    std::thread producer([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::uint64_t i = 0;
        while (i < count && !stop.load(std::memory_order_relaxed) &&
               (i % 1024 != 0 || std::chrono::steady_clock::now() < deadline))
            if (queue.push(i))
                ++i;
        pushed = i;
        produced = true;
    });
    std::uint64_t expected = 0;
    bool inOrder = true;
    for (bool finished = false; inOrder;) {
        if (const auto value = queue.pop()) {
            inOrder = *value == expected;
            ++expected;
            continue;
        }
        if (finished)
            break;
        // Seen once the producer has made its last push: one more pass takes what it left.
        finished = produced.load();
    }
    stop = true;
    producer.join();
    RecordProperty("items", std::to_string(expected));
    ASSERT_TRUE(inOrder) << "value " << expected - 1 << " arrived in another's place";
    EXPECT_EQ(expected, pushed.load());
    EXPECT_GT(expected, capacity) << "the queue never wrapped around";
    EXPECT_FALSE(queue.pop());
}

TEST(SpscQueue, SizeSeenFromAThirdThreadStaysWithinCapacity)
{
    // The engine asks for pendingStarts from the UI thread while the loader pushes and the audio thread pops.
    // Three threads spinning on two cores under a sanitizer crawl: the run ends after two seconds or two million
    // items, whichever comes first.
    constexpr std::size_t capacity = 8;
    constexpr std::uint64_t items = 2'000'000;
    SpscQueue<std::uint64_t, capacity> queue;
    std::atomic<bool> stop{false}, produced{false}, done{false};
    std::atomic<std::uint64_t> pushed{0};
    std::thread producer([&] {
        std::uint64_t i = 0;
        while (i < items && !stop.load(std::memory_order_relaxed))
            if (queue.push(i))
                ++i;
        pushed = i;
        produced = true;
    });
    std::uint64_t taken = 0;
    std::thread consumer([&] {
        for (;;) {
            if (queue.pop()) {
                ++taken;
                continue;
            }
            // Once the producer has finished, an empty queue stays empty.
            if (produced.load()) {
                while (queue.pop())
                    ++taken;
                break;
            }
        }
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::size_t largest = 0;
    std::uint64_t reads = 0;
    while (!done) {
        largest = std::max(largest, queue.size());
        if (++reads % 1024 == 0 && std::chrono::steady_clock::now() > deadline)
            stop = true;
    }
    producer.join();
    consumer.join();
    RecordProperty("items", std::to_string(taken));
    EXPECT_LE(largest, capacity) << "over " << reads << " reads";
    EXPECT_EQ(taken, pushed.load());
    EXPECT_GT(taken, capacity) << "the queue never wrapped around";
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace pad::test
