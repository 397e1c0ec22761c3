// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sixteen pad keys: the four-by-four block under the left hand, by place on the keyboard rather than by
// letter. Keycodes are XKB's (evdev scan code + 8), which X11 and Wayland both report, so a layout that prints
// other letters on these keys plays the same pads. Rows run from the top of the keyboard, as the pad rows run
// from the top of the panel.

#include <optional>

#include "instrument/pad_grid.h"

namespace pad {

struct PadKey {
    int keycode;
    const char* usCap;  // what a US keyboard prints on it
};

// 1 2 3 4 / Q W E R / A S D F / Z X C V on a US keyboard.
inline constexpr PadKey PadKeys[PadGrid::Rows][PadGrid::Columns] = {
    {{10, "1"}, {11, "2"}, {12, "3"}, {13, "4"}},
    {{24, "Q"}, {25, "W"}, {26, "E"}, {27, "R"}},
    {{38, "A"}, {39, "S"}, {40, "D"}, {41, "F"}},
    {{52, "Z"}, {53, "X"}, {54, "C"}, {55, "V"}},
};

// The place of the pad that the key plays; none for any other key.
std::optional<GridPlace> placeOfKey(int keycode);

}  // namespace pad
