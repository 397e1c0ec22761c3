// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/key_caps.h"

#include <QGuiApplication>
#include <QString>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace pad {

// Reads the core keyboard's keymap from the X server and turns keycodes into cap texts. The
// constructor does all the reading and fills m_keymap only if every step succeeds. Later lookups
// use that fixed state, so a layout switched afterwards shows only in a new KeyCaps.
struct KeyCaps::Keymap {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;  // no modifier held: the unshifted symbols of the first group

    // Runs on a partly filled Keymap too, when the constructor gives up midway: the unref
    // functions accept null.
    ~Keymap()
    {
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
};

KeyCaps::KeyCaps()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection ||
        !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    auto keymap = std::make_unique<Keymap>();
    keymap->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // The device id is -1 when the lookup fails.
    if (device < 0 || !keymap->context)
        return;
    keymap->keymap = xkb_x11_keymap_new_from_device(keymap->context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap->keymap)
        return;
    keymap->state = xkb_state_new(keymap->keymap);
    if (keymap->state)
        m_keymap = std::move(keymap);
}

// Defined here, where Keymap is complete, because unique_ptr needs the full type to delete it.
KeyCaps::~KeyCaps() = default;

std::string KeyCaps::of(int keycode) const
{
    if (!m_keymap)
        return {};
    char text[16] = {};
    xkb_state_key_get_utf8(m_keymap->state, static_cast<xkb_keycode_t>(keycode), text, sizeof text);
    const QString typed = QString::fromUtf8(text).trimmed();
    // Trimming empties a space, and a key that types several characters is refused as well. "q"
    // passes and becomes "Q" below, while "é" (0xE9, not under 0x80) stays lower case.
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return {};
    // Keycaps print the letters A to Z as capitals; accented letters on the number row stay as typed.
    const QChar cap = typed.at(0);
    return QString(cap.unicode() < 0x80 ? cap.toUpper() : cap).toStdString();
}

}  // namespace pad
