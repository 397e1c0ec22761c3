#include "platform/toolkit/shape.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

namespace {
void requireInRange(std::int16_t value, std::int16_t low, std::int16_t high)
{
    if (value < low || value > high)
        throw ToolkitError("Invalid property value");
}
}  // namespace

void Shape::setKind(std::int16_t kind)
{
    requireInRange(kind, 0, 5);
    m_kind = kind;
    notify();
}

void Shape::setBackStyle(std::int16_t style)
{
    requireInRange(style, Transparent, Opaque);
    m_backStyle = style;
    notify();
}

void Shape::setFillStyle(std::int16_t style)
{
    requireInRange(style, 0, 7);
    m_fillStyle = style;
    notify();
}

void Shape::setFillColor(OleColor colour)
{
    m_fillColor = colour;
    notify();
}

void Shape::setBorderColor(OleColor colour)
{
    m_borderColor = colour;
    notify();
}

}  // namespace pad
