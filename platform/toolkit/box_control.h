// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control that occupies a box on the window: place and size in twips (single precision, as the toolkit takes
// them), a font and two colours. Every property reads back exactly what was last put.

#include <string>

#include "platform/toolkit/colour.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/text_font.h"

namespace pad {

class BoxControl : public Control {
public:
    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);
    void move(float left, float top, float width, float height);

    OleColor BackColor() const { return m_backColor; }
    OleColor ForeColor() const { return m_foreColor; }
    void setBackColor(OleColor colour);
    void setForeColor(OleColor colour);

    const TextFont& Font() const { return m_font; }
    void setFont(const TextFont& font);
    void setFontSize(float points);

    // Shown while the pointer rests on the control; "" shows none.
    const std::string& ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const std::string& text);

protected:
    explicit BoxControl(OleColor backColor = colour::ButtonFace, OleColor foreColor = colour::ButtonText)
        : m_backColor(backColor),
          m_foreColor(foreColor)
    {
    }

private:
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    OleColor m_backColor;
    OleColor m_foreColor;
    TextFont m_font;
    std::string m_toolTipText;
};

}  // namespace pad
