#pragma once
// A push button. Standard style has the desktop's ordinary look whatever its back colour; graphical style paints
// its back colour, which the pad and recorder logic use as state.

#include <functional>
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

    // One event per click; Form1 wires it to its handler.
    std::function<void()> onClick;
    // A user's click (from the view or a test): raises onClick.
    void click();

private:
    std::string m_caption;
    ButtonStyle m_style = ButtonStyle::Standard;
};

}  // namespace pad
