// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/line.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

// No coordinate is range-checked: negative values pass, and the ends may coincide or come in
// either order.
void Line::setX1(float twips)
{
    assign(m_x1, twips);
}

void Line::setY1(float twips)
{
    assign(m_y1, twips);
}

void Line::setX2(float twips)
{
    assign(m_x2, twips);
}

void Line::setY2(float twips)
{
    assign(m_y2, twips);
}

void Line::setBorderColor(OleColor colour)
{
    assign(m_borderColor, colour);
}

void Line::setBorderWidth(std::int16_t pixels)
{
    // A width of 0 or less throws before the assign, so the old width stays.
    if (pixels < 1)
        throw ToolkitError("Invalid property value");
    assign(m_borderWidth, pixels);
}

}  // namespace pad
