// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/box_control.h"

namespace pad {

// Setters that go through assign, which tells the view and puts the old value back if the view
// throws. move changes four fields under a single notify, so the view never sees a half-moved box.
void BoxControl::setLeft(float twips)
{
    assign(m_left, twips);
}

void BoxControl::setTop(float twips)
{
    assign(m_top, twips);
}

void BoxControl::setWidth(float twips)
{
    assign(m_width, twips);
}

void BoxControl::setHeight(float twips)
{
    assign(m_height, twips);
}

void BoxControl::move(float left, float top, float width, float height)
{
    // assign can restore one property only, so move keeps all four old values for its own
    // rollback.
    const float old[] = {m_left, m_top, m_width, m_height};
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    try {
        notify();
    } catch (...) {
        m_left = old[0];
        m_top = old[1];
        m_width = old[2];
        m_height = old[3];
        throw;
    }
}

void BoxControl::setBackColor(OleColor colour)
{
    assign(m_backColor, colour);
}

void BoxControl::setForeColor(OleColor colour)
{
    assign(m_foreColor, colour);
}

void BoxControl::setFont(const TextFont& font)
{
    assign(m_font, font);
}

void BoxControl::setFontSize(float points)
{
    // Changes a copy, so the other font attributes stay and the view is told once.
    TextFont font = m_font;
    font.size = points;
    assign(m_font, std::move(font));
}

void BoxControl::setToolTipText(const std::string& text)
{
    assign(m_toolTipText, text);
}

}  // namespace pad
