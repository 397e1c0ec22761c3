// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default sink's volume as the sound server's own tool reads and sets it (pactl), so that a test sees what a
// user would see, not what our layer believes it wrote.

#include <optional>
#include <vector>

namespace pad::test {

struct SinkVolume {
    std::vector<long> raw;     // per channel, 65536 is 100 %
    std::vector<int> percent;  // per channel, as pactl prints it
};

// `pactl get-sink-volume @DEFAULT_SINK@`; nothing when pactl fails or prints no channel.
std::optional<SinkVolume> readDefaultSinkVolume();
// `pactl set-sink-volume @DEFAULT_SINK@ v...`; true when pactl succeeded.
bool setDefaultSinkVolume(const std::vector<long>& raw);

}  // namespace pad::test
