// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the models' values look in Qt: twips to logical pixels (15 to 1), &H00BBGGRR& and system colours to
// QColor, the stored font names to the nearest installed faces.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QRectF>

#include "platform/toolkit/colour.h"
#include "platform/toolkit/text_font.h"

namespace pad {

class BoxControl;

// A system colour becomes the palette's nearest role; an unknown one black.
QColor toQColor(OleColor colour, const QPalette& palette);
QColor toQColor(OleColor colour);

// Point sizes at 96 dots per inch, as the stored layout was drawn, so that text keeps its size against the picture.
QFont toQFont(const TextFont& font);

// A box in twips on whole pixels: each edge rounded on its own, so neighbours that touch in twips still touch.
QRect toPixels(float left, float top, float width, float height);
QRect toPixels(const BoxControl& box);
// The exact box, for what the panel paints itself.
QRectF toPixelsF(const BoxControl& box);

}  // namespace pad
