#include "platform/toolkit/command_button.h"

namespace pad {

void CommandButton::setCaption(const std::string& caption)
{
    m_caption = caption;
    notify();
}

void CommandButton::setStyle(ButtonStyle style)
{
    m_style = style;
    notify();
}

void CommandButton::click()
{
    if (onClick)
        onClick();
}

}  // namespace pad
