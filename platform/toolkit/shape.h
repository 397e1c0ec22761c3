// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shape drawn on the window's surface (the panel uses rectangles only). Opaque shapes paint their back colour,
// a solid fill paints the fill colour, and the border is drawn in the border colour.

#include <cstdint>

#include "platform/toolkit/box_control.h"

namespace pad {

class Shape : public BoxControl {
public:
    static constexpr std::int16_t Rectangle = 0;
    static constexpr std::int16_t Transparent = 0;
    static constexpr std::int16_t Opaque = 1;
    static constexpr std::int16_t FillSolid = 0;
    static constexpr std::int16_t FillTransparent = 1;

    Shape() : BoxControl(0x80000005u, colour::WindowText) {}

    std::int16_t Kind() const { return m_kind; }
    void setKind(std::int16_t kind);
    std::int16_t BackStyle() const { return m_backStyle; }
    void setBackStyle(std::int16_t style);
    std::int16_t FillStyle() const { return m_fillStyle; }
    void setFillStyle(std::int16_t style);
    OleColor FillColor() const { return m_fillColor; }
    void setFillColor(OleColor colour);
    OleColor BorderColor() const { return m_borderColor; }
    void setBorderColor(OleColor colour);

private:
    std::int16_t m_kind = Rectangle;
    std::int16_t m_backStyle = Transparent;
    std::int16_t m_fillStyle = FillTransparent;
    OleColor m_fillColor = colour::Black;
    OleColor m_borderColor = colour::WindowText;
};

}  // namespace pad
