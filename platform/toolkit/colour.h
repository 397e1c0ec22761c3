// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the stored layout writes them: &H00BBGGRR&, or &H800000nn& for the desktop's system colour nn.

#include <cstdint>

namespace pad {

using OleColor = std::uint32_t;

namespace colour {
inline constexpr OleColor Black = 0x00000000;
inline constexpr OleColor Red = 0x000000FF;
inline constexpr OleColor LightRed = 0x008080FF;
inline constexpr OleColor LightGrey = 0x00E0E0E0;
inline constexpr OleColor MenuText = 0x80000007;
inline constexpr OleColor WindowText = 0x80000008;
inline constexpr OleColor ButtonFace = 0x8000000F;
inline constexpr OleColor ButtonText = 0x80000012;
}  // namespace colour

constexpr bool isSystemColour(OleColor c)
{
    return (c & 0x80000000u) != 0;
}
constexpr int systemColourIndex(OleColor c)
{
    return static_cast<int>(c & 0xFFu);
}
constexpr int redOf(OleColor c)
{
    return static_cast<int>(c & 0xFFu);
}
constexpr int greenOf(OleColor c)
{
    return static_cast<int>((c >> 8) & 0xFFu);
}
constexpr int blueOf(OleColor c)
{
    return static_cast<int>((c >> 16) & 0xFFu);
}

}  // namespace pad
