// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window does with keys that no control takes and with files dropped on it, beyond what its controls
// do themselves. The view asks first (on the UI thread, at once, so that it can accept or refuse the key or the
// drop) and then hands the action to the event gate, so that it runs one at a time with every other handler.

#include <string>
#include <vector>

namespace pad {

class Control;

struct KeyPress {
    // The key's place on the keyboard, as XKB numbers it (the evdev scan code + 8, what X11 and Wayland report),
    // whatever the layout prints on it.
    int keycode = 0;
    // Sent again by the keyboard because the key is held.
    bool autoRepeat = false;
    // Held with Ctrl, Alt or Meta: a shortcut, not a plain key.
    bool withCommandModifier = false;
};

// Where a drop lands: the control under the pointer (nullptr: the window itself, off every control), and the
// point in twips from the window's top left corner, for areas of the picture that no control covers.
struct DropPlace {
    const Control* control = nullptr;
    float x = -1;
    float y = -1;
};

class PanelInput {
public:
    virtual ~PanelInput() = default;

    // Whether the window takes this key; a key it takes goes nowhere else.
    virtual bool takesKey(const KeyPress& key) const = 0;
    virtual void keyPressed(const KeyPress& key) = 0;

    // Whether these files (or folders), dropped at this place, would be taken; asked as the drag moves, so that
    // the pointer shows the answer before the drop.
    virtual bool takesDrop(const DropPlace& place, const std::vector<std::string>& paths) const = 0;
    virtual void dropped(const DropPlace& place, const std::string& path) = 0;
};

}  // namespace pad
