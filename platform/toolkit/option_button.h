// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An option button of a group: at most one member of the group has Value true. Putting true on an unselected
// member clears the others and raises onClick, exactly as a user's click does; putting true on the selected one
// changes nothing and raises nothing.

#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/box_control.h"

namespace pad {

class OptionGroup;

class OptionButton : public BoxControl {
public:
    OptionButton() : BoxControl(colour::ButtonFace, colour::ButtonText) {}
    ~OptionButton() override;

    bool Value() const { return m_value; }
    void setValue(bool value);

    const std::string& Caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    std::function<void()> onClick;
    // A user's click on the button.
    void click() { setValue(true); }

private:
    friend class OptionGroup;
    void clearFromGroup();

    OptionGroup* m_group = nullptr;
    bool m_value = false;
    std::string m_caption;
};

// The buttons that exclude each other (on the panel: one window, one group). The group does not own them.
class OptionGroup {
public:
    ~OptionGroup();
    void add(OptionButton& button);
    void remove(OptionButton& button);
    // Clears every member but `chosen`.
    void selectOnly(const OptionButton& chosen);

private:
    std::vector<OptionButton*> m_members;
};

}  // namespace pad
