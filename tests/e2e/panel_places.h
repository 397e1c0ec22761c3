// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the person finds a control on the screen: its box from the panel's stored layout, in pixels at 15 twips a
// pixel, rounded as the panel's views round it (tests/places/control_place.h). The window stands at the screen's top
// left corner once shown.

#include <QPoint>
#include <QRect>

#include <string_view>
#include <vector>

namespace pad::test {

// A control of the stored layout by name and, for an element of a control array, its index. Throws
// std::invalid_argument for a name the layout does not have, so that a typo fails loudly.
QRect controlBox(std::string_view name, int index = -1);
QPoint controlCentre(std::string_view name, int index = -1);

// Every control as the stored layout places it, a line as the box between its two ends. The volume bars and pan
// lamps are moved at start-up, so their stored boxes say nothing of where they show.
std::vector<QRect> storedControlBoxes();

// Pad n's button (n = 1..16) and loop check box.
QPoint padCentre(int n);
QRect loopBox(int n);

}  // namespace pad::test
