// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints the controls that lie on the window's surface (labels, lines, shapes), in logical pixels.

class QPainter;
class QPalette;

namespace pad {

class Control;

// Paints one label, line or shape; other controls are ignored.
void paintOnSurface(QPainter& painter, const Control& control, const QPalette& palette);

}  // namespace pad
