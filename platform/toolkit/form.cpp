// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/form.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

namespace {
// Both ends are accepted. Setters call this before assign, so a refused code throws and leaves the
// old value in place.
void requireInRange(std::int16_t value, std::int16_t low, std::int16_t high)
{
    if (value < low || value > high)
        throw ToolkitError("Invalid property value");
}
}  // namespace

Form::Form() : BoxControl(colour::ButtonFace, colour::ButtonText)
{
    // Hidden from construction, so nothing shows until Show puts true.
    setVisible(false);
}

void Form::setCaption(const std::string& caption)
{
    assign(m_caption, caption);
}

void Form::setBorderStyle(std::int16_t style)
{
    // Codes 3 to 5 pass although the class names only 0 to 2; 6 or -1 throws.
    requireInRange(style, 0, 5);
    assign(m_borderStyle, style);
}

void Form::setAppearance(std::int16_t appearance)
{
    requireInRange(appearance, Flat, ThreeD);
    assign(m_appearance, appearance);
}

void Form::setWindowState(std::int16_t state)
{
    requireInRange(state, Normal, Maximized);
    assign(m_windowState, state);
}

void Form::setMaxButton(bool shown)
{
    assign(m_maxButton, shown);
}

void Form::setMinButton(bool shown)
{
    assign(m_minButton, shown);
}

void Form::setStartUpPosition(std::int16_t position)
{
    requireInRange(position, 0, 3);
    assign(m_startUpPosition, position);
}

void Form::setIcon(const std::string& path)
{
    assign(m_icon, path);
}

void Form::setPicture(const std::string& path)
{
    assign(m_picture, path);
}

void Form::Show()
{
    setVisible(true);
}

void Form::Refresh()
{
    // Without an observer there is nothing to repaint and the call does nothing.
    if (observer())
        observer()->repaintNow();
}

void Form::addControl(Control& control)
{
    // Call order is stacking order: the first control added is the topmost. Only the pointer is
    // kept, so the control must outlive its use through controls().
    m_controls.push_back(&control);
}

}  // namespace pad
