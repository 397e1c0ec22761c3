// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/timer.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

void Timer::setInterval(std::int32_t milliseconds)
{
    // An interval of 0 is valid and means no ticks, even while Enabled is true.
    if (milliseconds < 0 || milliseconds > 65535)
        throw ToolkitError("Invalid property value");
    assign(m_interval, milliseconds);
}

void Timer::setEnabled(bool enabled)
{
    assign(m_enabled, enabled);
}

void Timer::tick()
{
    // Neither Enabled nor Interval is tested, so a direct call raises onTimer even on a disabled
    // timer.
    if (onTimer)
        onTimer();
}

}  // namespace pad
