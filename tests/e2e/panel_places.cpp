// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/panel_places.h"

#include <string>

#include "tests/places/control_place.h"

namespace pad::test {

namespace {

// QRect takes a size, not a far corner, so right() is x + width - 1: x 10 and width 5 end at 14.
QRect toRect(const PixelBox& box)
{
    return QRect(box.x, box.y, box.width, box.height);
}

}  // namespace

QRect controlBox(std::string_view name, int index)
{
    return toRect(pixelBox(name, index));
}

// Converts each stored record directly, not by name, so elements sharing a name keep their own
// boxes.
std::vector<QRect> storedControlBoxes()
{
    std::vector<QRect> boxes;
    for (const StoredControl& control : storedControls())
        boxes.push_back(toRect(pixelBox(control)));
    return boxes;
}

QPoint controlCentre(std::string_view name, int index)
{
    return controlBox(name, index).center();
}

// n is not range-checked: 17 would give Command17, the control loopEveryPad() clicks, not a pad.
QPoint padCentre(int n)
{
    return controlCentre("Command" + std::to_string(n));
}

QRect loopBox(int n)
{
    return controlBox("Check" + std::to_string(n));
}

}  // namespace pad::test
