// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A straight line drawn on the window's surface between (X1, Y1) and (X2, Y2), in twips. Every coordinate reads
// back exactly the single-precision value put.

#include <cstdint>

#include "platform/toolkit/colour.h"
#include "platform/toolkit/control.h"

namespace pad {

class Line : public Control {
public:
    float X1() const { return m_x1; }
    float Y1() const { return m_y1; }
    float X2() const { return m_x2; }
    float Y2() const { return m_y2; }
    void setX1(float twips);
    void setY1(float twips);
    void setX2(float twips);
    void setY2(float twips);

    OleColor BorderColor() const { return m_borderColor; }
    void setBorderColor(OleColor colour);
    // In pixels; at least 1.
    std::int16_t BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(std::int16_t pixels);

private:
    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
    OleColor m_borderColor = colour::WindowText;
    std::int16_t m_borderWidth = 1;
};

}  // namespace pad
