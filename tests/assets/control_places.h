// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each visible control of the stored layout stands, in twips, and what the picture must show under it:
// the places come from the panel's own stored layout (the volume bars and pan lamps where start-up puts them),
// the printed area that names each control from a table here.
#include <string>
#include <vector>

namespace assets_test {

// What the picture shows under a control (checked over the control's own pixels).
enum class Ground {
    Unknown,    // a control this table has no printed area for: always a failure
    Dark,       // a dark printed area: the pad square, a key seat, the display's label strip
    RedKey,     // the red square key under rec
    BlackKey,   // a black square key
    Light,      // plain light panel
    InFrame,    // light, with a printed frame round it in all four directions
    FaderSlot,  // a dark groove on the control's vertical centre line, on a light plate
    FaderCap,   // partly over the small fader's cap and groove
    Screen,     // the blue screen, along a vertical line
    LampLine,   // light, standing on a printed line as long as the lamp's travel
    Track,      // the light pan track, along a line or a box's middle row
};

// A printed legend next to the control, found as ink in a strip beside it.
enum class Legend { None, Above, Below, Left };

struct ControlPlace {
    std::string name;
    // In twips: a rectangle's left, top, right and bottom, or for a line (isLine) its two ends (x0, y0), (x1, y1).
    double x0, y0, x1, y1;
    bool isLine;
    Ground ground;
    Legend legend;
};

// Every visible control of the stored layout, topmost first.
std::vector<ControlPlace> controlPlaces();

}  // namespace assets_test
