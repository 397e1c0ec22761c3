// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Polling with a bound, for what the engine or a server does a little after it is asked.
#include <chrono>
#include <thread>

namespace pad::test {

template <typename Condition>
bool within(std::chrono::milliseconds limit, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace pad::test
