// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/control.h"

namespace pad {

// Stores the common properties and passes changes on; names and accessible texts are stored
// without telling the view.
void Control::setName(std::string name, int index)
{
    m_name = std::move(name);
    m_index = index;
}

void Control::setVisible(bool visible)
{
    assign(m_visible, visible);
}

void Control::setAccessibleText(std::string name, std::string description)
{
    m_accessibleName = std::move(name);
    m_accessibleDescription = std::move(description);
}

void Control::removeListener(ControlObserver* listener)
{
    std::erase(m_listeners, listener);
}

void Control::notify()
{
    // The view comes first: if it throws, no listener has heard of a value that assign then takes
    // back.
    if (m_observer)
        m_observer->modelChanged();
    for (ControlObserver* listener : m_listeners)
        listener->modelChanged();
}

}  // namespace pad
