// SPDX-License-Identifier: GPL-3.0-or-later
// Which underruns count and when the period steps up, as the supervisor's looks feed them, without a server: each
// case is a run of looks a quarter of a second apart, from a device that began at time zero.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/underrun_policy.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;
using Clock = UnderrunPolicy::Clock;

// One look: how many underruns the device added since the one before, and what the supervisor saw meanwhile.
struct Step {
    uint64_t added;
    bool sounded = true;
    bool restChanged = false;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    uint64_t heard;
    uint64_t unheard;
    int stepsUp;                    // looks that asked for a raise
    Clock::duration apart = 250ms;  // between looks
};

class UnderrunPolicyTest : public ::testing::TestWithParam<Case> {};

TEST_P(UnderrunPolicyTest, CountsOnlyWhatAPlayerCouldHear)
{
    const Case& c = GetParam();
    UnderrunPolicy policy;
    const Clock::time_point start{};
    policy.begin(0, start);
    uint64_t raw = 0;
    int stepsUp = 0;
    Clock::time_point now = start;
    for (const Step& step : c.steps) {
        now += c.apart;
        raw += step.added;
        if (policy.look({now, raw, step.sounded, step.restChanged})) {
            ++stepsUp;
            // As the supervisor does after a raise: the same device at its new period.
            policy.begin(raw, now);
        }
    }
    EXPECT_EQ(policy.heard(), c.heard);
    EXPECT_EQ(policy.unheard(), c.unheard);
    EXPECT_EQ(stepsUp, c.stepsUp);
}

// A look that plays on without a fault, to get past the device's first periods.
const Step Clean{0};

INSTANTIATE_TEST_SUITE_P(
    Looks, UnderrunPolicyTest,
    ::testing::Values(
        Case{"three_dropouts_while_playing_raise_once", {Clean, {1}, {1}, {1}}, 3, 0, 1},
        Case{"three_at_once_raise", {Clean, {3}}, 3, 0, 1}, Case{"two_are_a_hiccup", {Clean, {1}, Clean, {1}}, 2, 0, 0},
        // After a raise the count starts over: three more raise again.
        Case{"six_raise_twice", {Clean, {1}, {1}, {1}, Clean, {1}, {1}, {1}}, 6, 0, 2},
        // While nothing sounds the stream runs dry on silence: the kit still decoding at start, a flush at rest.
        Case{"silence_running_dry_is_unheard", {{1, false}, {1, false}, {1, false}, {2, false}}, 0, 5, 0},
        // The look in which the stream went to rest or woke from it: the flush, the server's first periods.
        Case{"rest_and_wake_are_unheard",
             {Clean, {1, true, true}, {1, true, true}, {1, true, true}, {1, true, true}},
             0,
             4,
             0},
        // The first look of a new stream: its first periods.
        Case{"first_periods_are_unheard", {{2}, {1}}, 1, 2, 0},
        // A player's rests between taps do not add up with a real dropout to a raise.
        Case{"rests_do_not_help_a_dropout_to_a_raise",
             {Clean, {1, false, true}, {1}, {1, false, true}, {1, true, true}, {1}},
             2,
             3,
             0},
        // Too far apart: each dropout opens a new window of half a minute.
        Case{"dropouts_twenty_seconds_apart_do_not_raise", {Clean, {1}, {1}, {1}, {1}}, 4, 0, 0, 20s},
        Case{"dropouts_ten_seconds_apart_within_the_window_raise", {Clean, {1}, {1}, {1}}, 3, 0, 1, 10s}),
    [](const auto& info) { return std::string(info.param.name); });

// A device whose count went back (another device, without begin) is counted from its new value on, not as a
// wrap-around of billions of underruns.
TEST(UnderrunPolicy, ACountThatGoesBackStartsOver)
{
    UnderrunPolicy policy;
    const Clock::time_point start{};
    policy.begin(10, start);
    EXPECT_FALSE(policy.look({start + 250ms, 10, true, false}));
    EXPECT_FALSE(policy.look({start + 500ms, 2, true, false}));
    EXPECT_EQ(policy.heard(), 2u);
}

}  // namespace
}  // namespace pad::test
