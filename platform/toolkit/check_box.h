// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check box: Value 0 clear, 1 set, 2 greyed. A user's click toggles it; no event of it is handled.

#include <cstdint>
#include <string>

#include "platform/toolkit/box_control.h"

namespace pad {

class CheckBox : public BoxControl {
public:
    static constexpr std::int16_t Unchecked = 0;
    static constexpr std::int16_t Checked = 1;
    static constexpr std::int16_t Grayed = 2;

    std::int16_t Value() const { return m_value; }
    // Only 0, 1 and 2 are values of a check box; anything else fails in the caller.
    void setValue(std::int16_t value);

    const std::string& Caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    // A user's click: a set or greyed box clears, a clear one sets.
    void click();

private:
    std::int16_t m_value = Unchecked;
    std::string m_caption;
};

}  // namespace pad
