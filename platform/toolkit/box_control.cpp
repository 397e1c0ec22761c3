#include "platform/toolkit/box_control.h"

namespace pad {

void BoxControl::setLeft(float twips)
{
    m_left = twips;
    notify();
}

void BoxControl::setTop(float twips)
{
    m_top = twips;
    notify();
}

void BoxControl::setWidth(float twips)
{
    m_width = twips;
    notify();
}

void BoxControl::setHeight(float twips)
{
    m_height = twips;
    notify();
}

void BoxControl::move(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    notify();
}

void BoxControl::setBackColor(OleColor colour)
{
    m_backColor = colour;
    notify();
}

void BoxControl::setForeColor(OleColor colour)
{
    m_foreColor = colour;
    notify();
}

void BoxControl::setFont(const FontSpec& font)
{
    m_font = font;
    notify();
}

void BoxControl::setFontSize(float points)
{
    m_font.size = points;
    notify();
}

}  // namespace pad
