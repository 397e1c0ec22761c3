#include "platform/toolkit/label.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

void Label::setCaption(const std::string& caption)
{
    m_caption = caption;
    notify();
}

void Label::setBackStyle(std::int16_t style)
{
    if (style != Transparent && style != Opaque)
        throw ToolkitError("Invalid property value");
    m_backStyle = style;
    notify();
}

}  // namespace pad
