// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the panel's controls stand on the screen, in pixels, read from the panel's own stored layout: the window
// covers the screen from its top left corner, at 15 twips a pixel, rounded as the views round (tests/places).
#include <string_view>

#include "tests/load/x_session.h"

namespace pad::test {

// The centre of a control (index: its place in a control array, -1 for a single control); fails the test when
// the layout has no such control.
Point centreOf(std::string_view name, int index = -1);
// A point on a vertical slider's track, fraction 0 at its top and 1 at its bottom.
Point alongSlider(std::string_view name, double fraction);
// Pad n's button (1..16), away from the option button and the loop box over its corners.
Point padButton(int n);

inline constexpr std::uint32_t Red = 0xFF0000;
inline constexpr std::uint32_t LightRed = 0xFF8080;
inline constexpr std::uint32_t Black = 0x000000;

}  // namespace pad::test
