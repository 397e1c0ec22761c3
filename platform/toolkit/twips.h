// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's unit: 15 twips per logical pixel, the density at which the picture and the controls line up.

namespace pad {

inline constexpr double TwipsPerPixel = 15.0;

constexpr double twipsToPixels(double twips)
{
    return twips / TwipsPerPixel;
}
constexpr double pixelsToTwips(double pixels)
{
    return pixels * TwipsPerPixel;
}

}  // namespace pad
