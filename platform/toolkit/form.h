// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window: place and size in twips, its look (caption, colours, border, picture, icon) and the controls on it
// in their stacking order. It is created hidden; Show makes it visible, not modal and with no owner. Every
// property reads back exactly what was last put.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/box_control.h"

namespace pad {

class Form : public BoxControl {
public:
    static constexpr std::int16_t BorderNone = 0;
    static constexpr std::int16_t BorderFixedSingle = 1;
    static constexpr std::int16_t BorderSizable = 2;
    static constexpr std::int16_t Flat = 0;
    static constexpr std::int16_t ThreeD = 1;
    static constexpr std::int16_t Normal = 0;
    static constexpr std::int16_t Minimized = 1;
    static constexpr std::int16_t Maximized = 2;

    Form();

    const std::string& Caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    // Codes outside the toolkit's range fail in the caller.
    std::int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(std::int16_t style);
    std::int16_t Appearance() const { return m_appearance; }
    void setAppearance(std::int16_t appearance);
    std::int16_t WindowState() const { return m_windowState; }
    void setWindowState(std::int16_t state);

    bool MaxButton() const { return m_maxButton; }
    bool MinButton() const { return m_minButton; }
    void setMaxButton(bool shown);
    void setMinButton(bool shown);
    std::int16_t StartUpPosition() const { return m_startUpPosition; }
    void setStartUpPosition(std::int16_t position);

    // Files of the pictures; a picture that cannot be read shows the back colour.
    const std::string& Icon() const { return m_icon; }
    void setIcon(const std::string& path);
    const std::string& Picture() const { return m_picture; }
    void setPicture(const std::string& path);

    void Show();
    // Repaints the whole window before it returns.
    void Refresh();

    // Controls in stacking order, topmost first. The form does not own them.
    void addControl(Control& control);
    const std::vector<Control*>& controls() const { return m_controls; }

private:
    std::string m_caption;
    std::int16_t m_borderStyle = BorderSizable;
    std::int16_t m_appearance = ThreeD;
    std::int16_t m_windowState = Normal;
    bool m_maxButton = true;
    bool m_minButton = true;
    std::int16_t m_startUpPosition = 0;
    std::string m_icon;
    std::string m_picture;
    std::vector<Control*> m_controls;
};

}  // namespace pad
