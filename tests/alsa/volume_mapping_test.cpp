// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa/volume_mapping.h"

#include <gtest/gtest.h>

namespace pad {
namespace {

TEST(VolumeMapping, ValuesMapLinearlyOntoTheElementsOwnRange)
{
    struct Case {
        DWORD value;
        std::int64_t low;
        std::int64_t high;
        std::int64_t expected;
    };
    // The expected figure is low + value * (high - low) / 65535, rounded to nearest. For 32768 on
    // 0..31 that is 1015808 / 65535 = 15.5002, so 16; for -4000..0 it is -4000 + 2000.03, so
    // -2000.
    for (const Case c : {
             Case{0, 0, 65536, 0},                                        // the PulseAudio plugin's Master element
             Case{65535, 0, 65536, 65536}, Case{32768, 0, 65536, 32769},  // 32768.50001 rounds up
             Case{16384, 0, 65536, 16384},                                // 16384.25 rounds down
             Case{0, 0, 31, 0},                                           // a small hardware range
             Case{65535, 0, 31, 31}, Case{32768, 0, 31, 16},              // 15.5002
             Case{32767, 0, 31, 15},                                      // 15.4998
             Case{0, -4000, 0, -4000},                                    // a range below zero
             Case{65535, -4000, 0, 0}, Case{32768, -4000, 0, -2000},
             Case{65535, 0, std::int64_t{1} << 40, std::int64_t{1} << 40},  // no overflow on a 64-bit range
             Case{12345, 7, 7, 7},                                          // a range of one value
         }) {
        SCOPED_TRACE(testing::Message() << c.value << " on " << c.low << ".." << c.high);
        EXPECT_EQ(toElementVolume(c.value, c.low, c.high), c.expected);
    }
}

TEST(VolumeMapping, RisesWithTheValue)
{
    std::int64_t previous = toElementVolume(0, 0, 100);
    for (DWORD v = 1; v <= kVolumeMaximum; ++v) {
        const std::int64_t now = toElementVolume(v, 0, 100);
        // Equal neighbours are allowed, as 0..100 has just 101 results to share out. ASSERT stops
        // at the first fall instead of reporting each later one.
        ASSERT_GE(now, previous) << v;
        previous = now;
    }
    EXPECT_EQ(previous, 100);
}

}  // namespace
}  // namespace pad
