// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/option_button.h"

#include <algorithm>

namespace pad {

OptionButton::~OptionButton()
{
    // Leaves the group first, so that selectOnly never reaches a destroyed button.
    if (m_group)
        m_group->remove(*this);
}

void OptionButton::setValue(bool value)
{
    // Putting false raises no onClick and can leave the group with no member selected.
    if (!value) {
        assign(m_value, false);
        return;
    }
    if (m_value)
        return;
    // The others are cleared before this one is set, so two members never read true together;
    // onClick comes last and finds the final state.
    if (m_group)
        m_group->selectOnly(*this);
    assign(m_value, true);
    if (onClick)
        onClick();
}

void OptionButton::setCaption(const std::string& caption)
{
    assign(m_caption, caption);
}

void OptionButton::clearFromGroup()
{
    if (!m_value)
        return;
    assign(m_value, false);
}

OptionGroup::~OptionGroup()
{
    // Buttons may outlive the group; the null keeps their destructors from calling into it.
    for (OptionButton* member : m_members)
        member->m_group = nullptr;
}

void OptionGroup::add(OptionButton& button)
{
    // Leaving the old group first also keeps a button added twice from being listed twice.
    if (button.m_group)
        button.m_group->remove(button);
    button.m_group = this;
    m_members.push_back(&button);
}

void OptionGroup::remove(OptionButton& button)
{
    std::erase(m_members, &button);
    button.m_group = nullptr;
}

void OptionGroup::selectOnly(const OptionButton& chosen)
{
    for (OptionButton* member : m_members)
        if (member != &chosen)
            member->clearFromGroup();
}

}  // namespace pad
