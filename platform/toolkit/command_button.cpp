// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/command_button.h"

namespace pad {

// The setters notify the view through assign; click changes no property itself and does nothing
// while onClick is empty.
void CommandButton::setCaption(const std::string& caption)
{
    assign(m_caption, caption);
}

void CommandButton::setStyle(ButtonStyle style)
{
    assign(m_style, style);
}

void CommandButton::setActsOnPress(bool onPress)
{
    assign(m_actsOnPress, onPress);
}

void CommandButton::click()
{
    if (onClick)
        onClick();
}

}  // namespace pad
