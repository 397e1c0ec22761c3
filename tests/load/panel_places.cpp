// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/load/panel_places.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/places/control_place.h"

namespace pad::test {

namespace {

const StoredControl* find(std::string_view name, int index)
{
    try {
        return &storedControl(name, index);
    } catch (const std::invalid_argument& error) {
        ADD_FAILURE() << error.what();
        return nullptr;
    }
}

Point toPoint(PixelPoint p)
{
    return {p.x, p.y};
}

}  // namespace

Point centreOf(std::string_view name, int index)
{
    const StoredControl* c = find(name, index);
    return c ? toPoint(pixelBox(*c).centre()) : Point{};
}

Point alongSlider(std::string_view name, double fraction)
{
    const StoredControl* c = find(name, -1);
    // The thumb's travel leaves a little room at each end of the control.
    const double margin = 150;
    return c ? toPoint(pixelAt(c->left + c->width / 2, c->top + margin + fraction * (c->height - 2 * margin)))
             : Point{};
}

Point padButton(int n)
{
    // The option button covers the lower left corner and the loop box the upper right; the middle is the pad's.
    return centreOf("Command" + std::to_string(n));
}

}  // namespace pad::test
