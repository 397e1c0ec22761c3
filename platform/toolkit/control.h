// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every control of the window has: its name as the layout gives it, its index in a control array (-1 when
// it is not an element of one), its visibility, the one view that observes it, and any listeners beside the view.

#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/control_observer.h"

namespace pad {

class Control {
public:
    Control() = default;
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return m_name; }
    int Index() const { return m_index; }
    void setName(std::string name, int index = -1);

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    // What a screen reader calls the control and says about it, in the panel's own words; "" leaves it to the
    // view (a button's caption, a tooltip). Set once, before the view is made.
    const std::string& AccessibleName() const { return m_accessibleName; }
    const std::string& AccessibleDescription() const { return m_accessibleDescription; }
    void setAccessibleText(std::string name, std::string description = {});

    // One observer at a time; nullptr detaches. The view must detach before it is destroyed.
    void setObserver(ControlObserver* observer) { m_observer = observer; }
    ControlObserver* observer() const { return m_observer; }

    // Others that follow the model beside its view (a controller's lights): told after the view has taken a put,
    // in the order they were added. They must not throw, and each removes itself before it is destroyed.
    void addListener(ControlObserver* listener) { m_listeners.push_back(listener); }
    void removeListener(ControlObserver* listener);

protected:
    // Tells the view; called after every put, also when the value did not change.
    void notify();
    // Puts a property and tells the view; when the view refuses (throws), the property keeps its old value and
    // the put fails in its caller.
    template <typename T, typename V>
    void assign(T& property, V&& value)
    {
        T old = property;
        property = std::forward<V>(value);
        try {
            notify();
        } catch (...) {
            property = std::move(old);
            throw;
        }
    }

private:
    std::string m_name;
    int m_index = -1;
    bool m_visible = true;
    std::string m_accessibleName;
    std::string m_accessibleDescription;
    ControlObserver* m_observer = nullptr;
    std::vector<ControlObserver*> m_listeners;
};

}  // namespace pad
