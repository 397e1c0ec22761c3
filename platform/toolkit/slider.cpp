// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/slider.h"

#include <algorithm>

#include "platform/toolkit/toolkit_error.h"

namespace pad {

void Slider::setRange(std::int32_t min, std::int32_t max)
{
    // Tested before any field changes, so a refused range leaves the slider as it was. Equal ends
    // pass and leave a single possible Value.
    if (min > max)
        throw ToolkitError("Invalid property value");
    m_min = min;
    m_max = max;
    // std::clamp needs min <= max, which the test above ensures. With Value 8, a new range of 0 to
    // 5 gives 5.
    m_value = std::clamp(m_value, m_min, m_max);
    // Called once, after all three fields agree with each other.
    notify();
}

void Slider::setValue(std::int32_t value)
{
    // Refuses instead of clamping: 11 in the default range 0 to 10 throws and Value stays.
    if (value < m_min || value > m_max)
        throw ToolkitError("Invalid property value");
    assign(m_value, value);
}

void Slider::setSmallChange(std::int32_t step)
{
    // A step of 0 is accepted.
    if (step < 0)
        throw ToolkitError("Invalid property value");
    assign(m_smallChange, step);
}

void Slider::setLargeChange(std::int32_t step)
{
    if (step < 0)
        throw ToolkitError("Invalid property value");
    assign(m_largeChange, step);
}

void Slider::setOrientation(Orientation orientation)
{
    assign(m_orientation, orientation);
}

void Slider::setTickStyle(TickStyle style)
{
    assign(m_tickStyle, style);
}

void Slider::setTickFrequency(std::int32_t frequency)
{
    if (frequency < 1)
        throw ToolkitError("Invalid property value");
    assign(m_tickFrequency, frequency);
}

void Slider::setSelectRange(bool on)
{
    assign(m_selectRange, on);
}

void Slider::mouseUp(std::int16_t button, std::int16_t shift, float x, float y)
{
    // Value is not touched here, so the caller must put it before this call.
    if (onMouseUp)
        onMouseUp(button, shift, x, y);
}

}  // namespace pad
