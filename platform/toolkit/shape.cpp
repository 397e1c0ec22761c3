// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/shape.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

namespace {
// Both ends are accepted; a throw here comes before the setter's assign, so the old value stays.
void requireInRange(std::int16_t value, std::int16_t low, std::int16_t high)
{
    if (value < low || value > high)
        throw ToolkitError("Invalid property value");
}
}  // namespace

void Shape::setKind(std::int16_t kind)
{
    // Codes 1 to 5 are stored and read back too, though only Rectangle has a name.
    requireInRange(kind, 0, 5);
    assign(m_kind, kind);
}

void Shape::setBackStyle(std::int16_t style)
{
    requireInRange(style, Transparent, Opaque);
    assign(m_backStyle, style);
}

void Shape::setFillStyle(std::int16_t style)
{
    // Codes 2 to 7 pass without a named constant; 8 throws.
    requireInRange(style, 0, 7);
    assign(m_fillStyle, style);
}

void Shape::setFillColor(OleColor colour)
{
    assign(m_fillColor, colour);
}

void Shape::setBorderColor(OleColor colour)
{
    assign(m_borderColor, colour);
}

}  // namespace pad
