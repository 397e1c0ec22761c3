#include "platform/toolkit/timer.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

void Timer::setInterval(std::int32_t milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        throw ToolkitError("Invalid property value");
    m_interval = milliseconds;
    notify();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    notify();
}

void Timer::tick()
{
    if (onTimer)
        onTimer();
}

}  // namespace pad
