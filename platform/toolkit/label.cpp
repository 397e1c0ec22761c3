// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/label.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

void Label::setCaption(const std::string& caption)
{
    assign(m_caption, caption);
}

void Label::setBackStyle(std::int16_t style)
{
    // The test comes before the assign, so a code such as 2 throws and the label keeps its old
    // style.
    if (style != Transparent && style != Opaque)
        throw ToolkitError("Invalid property value");
    assign(m_backStyle, style);
}

}  // namespace pad
