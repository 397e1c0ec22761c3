// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/capture_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/toolkit/toolkit_error.h"

namespace pad {
namespace {

// The range is tested before the cast because converting an out-of-range double to an integer is
// undefined. The cast would cut off a fraction, so callers round first.
std::int32_t fitInt32(double value)
{
    // Written so that NaN fails too.
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
        throw ToolkitError("Overflow");
    return static_cast<std::int32_t>(value);
}

std::string plainDecimal(float value)
{
    std::array<char, 64> text{};
    // The fixed form keeps exponents out of the command: 16.0f gives "16", 12.5f gives "12.5".
    auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc())
        throw ToolkitError("Overflow");
    // to_chars writes no closing NUL, so the end pointer sets the length.
    return std::string(text.data(), end);
}

}  // namespace

// For 16 bits, 2 channels and 44100 samples the alignment is 16 × 2 ÷ 8 = 4 and the byte rate
// 176400. With 20 bits and 1 channel, 2.5 rounds to 2.
std::string captureSetCommand(float BitRate, float Channels, std::int32_t SamplesPerSeconds)
{
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const std::int32_t alignment = fitInt32(
        std::nearbyint(static_cast<double>(BitRate) * static_cast<double>(Channels) / 8.0));
    // Multiplied in 64 bits, where two 32-bit factors always fit, so the test below sees the true
    // product.
    const std::int64_t product = std::int64_t{SamplesPerSeconds} * alignment;
    if (product < std::numeric_limits<std::int32_t>::min() || product > std::numeric_limits<std::int32_t>::max())
        throw ToolkitError("Overflow");
    const auto byteRate = static_cast<std::int32_t>(product);
    return "set capture alignment " + std::to_string(alignment) + " bitspersample " + plainDecimal(BitRate) +
           " samplespersec " + std::to_string(SamplesPerSeconds) + " channels " + plainDecimal(Channels) +
           " bytespersec " + std::to_string(byteRate);
}

}  // namespace pad
