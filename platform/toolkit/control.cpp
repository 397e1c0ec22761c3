#include "platform/toolkit/control.h"

namespace pad {

void Control::setName(std::string name, int index)
{
    m_name = std::move(name);
    m_index = index;
}

void Control::setVisible(bool visible)
{
    m_visible = visible;
    notify();
}

void Control::notify()
{
    if (m_observer)
        m_observer->modelChanged();
}

}  // namespace pad
