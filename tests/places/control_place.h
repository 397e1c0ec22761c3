// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a control of the panel's stored layout stands, for every test that looks for one on screen or in the
// picture: in twips as stored, and in pixels as the panel's views place it (each edge at twips / 15, rounded to
// the nearest pixel, through the program's own conversion), with the window at the screen's top left corner.

#include <string_view>

#include "panel/stored_layout.h"

namespace pad::test {

// A control by name and, for an element of a control array, its index. Throws std::invalid_argument for a name
// the layout does not have, so that a typo fails loudly.
const StoredControl& storedControl(std::string_view name, int index = -1);

// In twips: a box's edges, or for a line the box between its two ends (left <= right, top <= bottom).
struct TwipsBox {
    double left, top, right, bottom;
};
TwipsBox twipsBox(const StoredControl& control);

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// In pixels: x, y the top left pixel; a box covers x .. x + width - 1.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    // The middle pixel, rounded up and to the left (as a QRect's centre).
    PixelPoint centre() const { return {x + (width - 1) / 2, y + (height - 1) / 2}; }
    bool operator==(const PixelBox&) const = default;
};

// The pixel a point in twips falls on, rounded as the views round an edge.
int toPixel(double twips);
PixelPoint pixelAt(double xTwips, double yTwips);
// As the views place a box; a line covers the pixels of both its ends.
PixelBox pixelBox(const StoredControl& control);
PixelBox pixelBox(std::string_view name, int index = -1);

}  // namespace pad::test
