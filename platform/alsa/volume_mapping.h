// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a value of the mixer's volume control becomes an ALSA element volume. The control reports the range
// 0..kVolumeMaximum whatever the element's own range is, and a value v maps linearly onto the element's range:
//
//     element = min + round(v × (max − min) / kVolumeMaximum)      (a half rounds up)
//
// so 0 is the element's minimum, kVolumeMaximum its maximum. Through PulseAudio's plugin the "Master" element runs
// 0..65536 and 32768 reads 50 %; 32768 of 65535 maps to 32769, which reads 50 % too.

#include "platform/api/address32.h"

#include <cstdint>

namespace pad {

// The volume control's lMaximum: the platform's usual 16-bit range, the same on every card.
inline constexpr DWORD kVolumeMaximum = 65535;

// Requires value <= kVolumeMaximum and elementMin <= elementMax. Exact for every range ALSA reports: the product is
// split into quotient and remainder so that nothing overflows.
constexpr std::int64_t toElementVolume(DWORD value, std::int64_t elementMin, std::int64_t elementMax)
{
    const auto range = static_cast<std::uint64_t>(elementMax - elementMin);
    const std::uint64_t quotient = range / kVolumeMaximum;
    const std::uint64_t remainder = range % kVolumeMaximum;
    const std::uint64_t scaled = value * quotient +
                                 (2 * value * remainder + kVolumeMaximum) / (2 * std::uint64_t{kVolumeMaximum});
    return elementMin + static_cast<std::int64_t>(scaled);
}

}  // namespace pad
