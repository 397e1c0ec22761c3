#include "platform/toolkit/line.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

void Line::setX1(float twips)
{
    m_x1 = twips;
    notify();
}

void Line::setY1(float twips)
{
    m_y1 = twips;
    notify();
}

void Line::setX2(float twips)
{
    m_x2 = twips;
    notify();
}

void Line::setY2(float twips)
{
    m_y2 = twips;
    notify();
}

void Line::setBorderColor(OleColor colour)
{
    m_borderColor = colour;
    notify();
}

void Line::setBorderWidth(std::int16_t pixels)
{
    if (pixels < 1)
        throw ToolkitError("Invalid property value");
    m_borderWidth = pixels;
    notify();
}

}  // namespace pad
