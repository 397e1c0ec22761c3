// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What hears the pad in the latency benchmark: arm() before the action, sent() just before it, then heardMs()
// gives the milliseconds from sent() to the first loud frame, or a negative time when nothing came within the limit.
#include <chrono>

namespace pad::test {

// A sample frame counts as heard above this (of full scale), on either channel.
constexpr double HeardThreshold = 0.02;

class Ear {
public:
    virtual ~Ear() = default;
    virtual void arm() = 0;
    virtual void sent() = 0;
    virtual double heardMs(std::chrono::milliseconds limit) = 0;
    // Returns once nothing was heard for the stretch (or after a few seconds, whatever is heard).
    virtual void waitForSilence(std::chrono::milliseconds stretch) = 0;
};

}  // namespace pad::test
