// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/check_box.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

// Keeps the value within 0 to 2: setValue throws before storing or notifying, and click goes
// through it like any other put.
void CheckBox::setValue(std::int16_t value)
{
    if (value < Unchecked || value > Grayed)
        throw ToolkitError("Invalid property value");
    assign(m_value, value);
}

void CheckBox::setCaption(const std::string& caption)
{
    assign(m_caption, caption);
}

void CheckBox::click()
{
    setValue(m_value == Unchecked ? Checked : Unchecked);
}

}  // namespace pad
