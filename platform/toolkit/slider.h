// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slider. Value always lies within Min .. Max: a put outside fails in its caller. A vertical slider has Min at
// the top. The view moves Value while the user clicks or drags, then raises onMouseUp when the button is released,
// so that a MouseUp handler always reads the new Value.

#include <cstdint>
#include <functional>

#include "platform/toolkit/box_control.h"

namespace pad {

class Slider : public BoxControl {
public:
    enum class Orientation { Horizontal = 0, Vertical = 1 };
    enum class TickStyle { BottomRight = 0, TopLeft = 1, Both = 2, NoTicks = 3 };

    std::int32_t Min() const { return m_min; }
    std::int32_t Max() const { return m_max; }
    // Sets both ends; Value is pulled into the new range.
    void setRange(std::int32_t min, std::int32_t max);

    std::int32_t Value() const { return m_value; }
    void setValue(std::int32_t value);

    std::int32_t SmallChange() const { return m_smallChange; }
    std::int32_t LargeChange() const { return m_largeChange; }
    void setSmallChange(std::int32_t step);
    void setLargeChange(std::int32_t step);

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);
    TickStyle tickStyle() const { return m_tickStyle; }
    void setTickStyle(TickStyle style);
    std::int32_t TickFrequency() const { return m_tickFrequency; }
    void setTickFrequency(std::int32_t frequency);
    bool SelectRange() const { return m_selectRange; }
    void setSelectRange(bool on);

    // Mouse button (1 left, 2 right, 4 middle), shift state, position in twips.
    std::function<void(std::int16_t, std::int16_t, float, float)> onMouseUp;
    // The end of a user's click or drag: the view has already put the new Value.
    void mouseUp(std::int16_t button, std::int16_t shift, float x, float y);

private:
    std::int32_t m_min = 0;
    std::int32_t m_max = 10;
    std::int32_t m_value = 0;
    std::int32_t m_smallChange = 1;
    std::int32_t m_largeChange = 5;
    Orientation m_orientation = Orientation::Horizontal;
    TickStyle m_tickStyle = TickStyle::BottomRight;
    std::int32_t m_tickFrequency = 1;
    bool m_selectRange = false;
};

}  // namespace pad
