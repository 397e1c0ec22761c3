// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's timer: while Enabled and Interval > 0 its view raises onTimer every Interval milliseconds.

#include <cstdint>
#include <functional>

#include "platform/toolkit/control.h"

namespace pad {

class Timer : public Control {
public:
    std::int32_t Interval() const { return m_interval; }
    void setInterval(std::int32_t milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    std::function<void()> onTimer;
    // One tick (from the view or a test).
    void tick();

private:
    std::int32_t m_interval = 0;
    bool m_enabled = true;
};

}  // namespace pad
