#include "platform/toolkit/form.h"

#include "platform/toolkit/toolkit_error.h"

namespace pad {

namespace {
void requireInRange(std::int16_t value, std::int16_t low, std::int16_t high)
{
    if (value < low || value > high)
        throw ToolkitError("Invalid property value");
}
}  // namespace

Form::Form() : BoxControl(colour::ButtonFace, colour::ButtonText)
{
    setVisible(false);
}

void Form::setCaption(const std::string& caption)
{
    m_caption = caption;
    notify();
}

void Form::setBorderStyle(std::int16_t style)
{
    requireInRange(style, 0, 5);
    m_borderStyle = style;
    notify();
}

void Form::setAppearance(std::int16_t appearance)
{
    requireInRange(appearance, Flat, ThreeD);
    m_appearance = appearance;
    notify();
}

void Form::setWindowState(std::int16_t state)
{
    requireInRange(state, Normal, Maximized);
    m_windowState = state;
    notify();
}

void Form::setMaxButton(bool shown)
{
    m_maxButton = shown;
    notify();
}

void Form::setMinButton(bool shown)
{
    m_minButton = shown;
    notify();
}

void Form::setStartUpPosition(std::int16_t position)
{
    requireInRange(position, 0, 3);
    m_startUpPosition = position;
    notify();
}

void Form::setIcon(const std::string& path)
{
    m_icon = path;
    notify();
}

void Form::setPicture(const std::string& path)
{
    m_picture = path;
    notify();
}

void Form::Show()
{
    setVisible(true);
}

void Form::Refresh()
{
    if (observer())
        observer()->repaintNow();
}

void Form::addControl(Control& control)
{
    m_controls.push_back(&control);
}

}  // namespace pad
