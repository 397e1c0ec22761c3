// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/places/control_place.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/toolkit/twips.h"

namespace pad::test {

// Finds a control in the stored layout and turns its twips into whole pixels. Both pixelBox
// overloads go through twipsBox for the edges, and toPixel rounds each edge on its own. The lookup
// returns a reference to the first entry whose name and index both match.
const StoredControl& storedControl(std::string_view name, int index)
{
    for (const StoredControl& control : storedControls())
        if (control.name == name && control.index == index)
            return control;
    throw std::invalid_argument("no control " + std::string(name) + "(" + std::to_string(index) + ") in the layout");
}

TwipsBox twipsBox(const StoredControl& control)
{
    // With min and max the ends may come in either order: x1 = 300, x2 = 150 gives left 150, right
    // 300.
    if (control.kind == StoredControl::Kind::Line)
        return {std::min<double>(control.x1, control.x2), std::min<double>(control.y1, control.y2),
                std::max<double>(control.x1, control.x2), std::max<double>(control.y1, control.y2)};
    // Summed in double, as the views do, so that a float's rounding cannot move the far edge.
    return {control.left, control.top, double(control.left) + control.width, double(control.top) + control.height};
}

int toPixel(double twips)
{
    return static_cast<int>(std::lround(twipsToPixels(twips)));
}

PixelPoint pixelAt(double xTwips, double yTwips)
{
    return {toPixel(xTwips), toPixel(yTwips)};
}

PixelBox pixelBox(const StoredControl& control)
{
    const TwipsBox box = twipsBox(control);
    const int x = toPixel(box.left);
    const int y = toPixel(box.top);
    // A line includes its far end's pixel: ends at pixels 10 and 20 make a width of 11, and a
    // level line is 1 high, not 0.
    const int ends = control.kind == StoredControl::Kind::Line ? 1 : 0;
    // Size is the gap between rounded edges, not a rounded size: left 7, width 16 runs from pixel
    // 0 to 2, though 16 twips alone round to 1.
    return {x, y, toPixel(box.right) - x + ends, toPixel(box.bottom) - y + ends};
}

PixelBox pixelBox(std::string_view name, int index)
{
    return pixelBox(storedControl(name, index));
}

}  // namespace pad::test
