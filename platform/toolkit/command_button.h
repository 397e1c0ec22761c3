// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button. Standard style has the desktop's ordinary look whatever its back colour; graphical style paints
// its back colour, which the pad and recorder logic use as state.

#include <functional>
#include <optional>
#include <string>

#include "platform/toolkit/box_control.h"

namespace pad {

enum class ButtonStyle { Standard = 0, Graphical = 1 };

class CommandButton : public BoxControl {
public:
    const std::string& Caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    ButtonStyle Style() const { return m_style; }
    void setStyle(ButtonStyle style);

    // A performer's control (a pad) acts when the pointer's button goes down or a touch begins over it, and its
    // release does nothing; every other button acts on the release, as a dialog's button does. Space on a focused
    // button acts on the release either way.
    bool actsOnPress() const { return m_actsOnPress; }
    void setActsOnPress(bool onPress);

    // A button that is on while it has one back colour (a pad plays exactly while it is red): a screen reader
    // reports it as a toggle, pressed while on. None for a button without a state of its own.
    const std::optional<OleColor>& onColour() const { return m_onColour; }
    void setOnColour(std::optional<OleColor> colour) { m_onColour = colour; }
    bool isOn() const { return m_onColour && BackColor() == *m_onColour; }

    // One event per click (or per press, for a button that acts on the press); Form1 wires it to its handler.
    std::function<void()> onClick;
    // A user's click or press (from the view, a key, a note or a test): raises onClick.
    void click();

private:
    std::string m_caption;
    ButtonStyle m_style = ButtonStyle::Standard;
    bool m_actsOnPress = false;
    std::optional<OleColor> m_onColour;
};

}  // namespace pad
