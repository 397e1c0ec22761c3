// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the keyboard's layout prints on a key, named by its XKB keycode: "Q" on a US keyboard's Q key, "A" on a
// French one's. Read once from the X server's keymap; "" where there is none (another platform) or where the key
// types nothing printable.

#include <memory>
#include <string>

namespace pad {

class KeyCaps {
public:
    KeyCaps();
    ~KeyCaps();
    KeyCaps(const KeyCaps&) = delete;
    KeyCaps& operator=(const KeyCaps&) = delete;

    std::string of(int keycode) const;

private:
    struct Keymap;
    std::unique_ptr<Keymap> m_keymap;
};

}  // namespace pad
