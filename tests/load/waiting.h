// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Polling with a bound, for what the program shows a little after it is asked.
#include <chrono>
#include <cstdint>
#include <thread>

#include "tests/load/x_session.h"

namespace pad::test {

template <typename Condition>
bool within(std::chrono::milliseconds limit, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// The screen shows the colour at the point before the time is up.
inline bool becomes(XSession& x, Point at, std::uint32_t colour, std::chrono::milliseconds limit)
{
    return within(limit, [&] { return x.pixel(at) == colour; });
}

}  // namespace pad::test
