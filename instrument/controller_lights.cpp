// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/controller_lights.h"

#include "instrument/pad_notes.h"
#include "panel/form1.h"
#include "platform/toolkit/colour.h"

namespace pad {

// Turns changes of a pad button's colour, or of the note map, into note-on and note-off messages
// handed to m_send. m_lit keeps the last state seen for a pad and m_litNote the note its light is
// on, so a repeated colour sends nothing and a light goes out on the note that lit it.
// Construction records the colours without sending; sendState() sends them.
ControllerLights::ControllerLights(Form1& form, Send send, PadNotes* notes)
    : m_form(form),
      m_send(std::move(send)),
      m_grid(form),
      m_defaultNotes(m_grid),
      m_notes(notes ? *notes : m_defaultNotes)
{
    m_litNote = m_notes.all();
    m_notesListener = m_notes.onChange([this] { notesChanged(); });
    for (int pad = 0; pad < 16; ++pad) {
        m_watches[pad].lights = this;
        m_watches[pad].pad = pad;
        m_lit[pad] = m_form.padButton(pad).BackColor() == colour::Red;
        m_form.padButton(pad).addListener(&m_watches[pad]);
    }
}

ControllerLights::~ControllerLights()
{
    m_notes.removeListener(m_notesListener);
    for (int pad = 0; pad < 16; ++pad)
        m_form.padButton(pad).removeListener(&m_watches[pad]);
}

void ControllerLights::sendState()
{
    for (int pad = 0; pad < 16; ++pad) {
        m_lit[pad] = m_form.padButton(pad).BackColor() == colour::Red;
        sendLight(pad, m_lit[pad]);
    }
}

void ControllerLights::padChanged(int pad)
{
    // Every put tells the listeners, also one that keeps the colour (the tick blackens black pads each second).
    const bool lit = m_form.padButton(pad).BackColor() == colour::Red;
    if (lit == m_lit[pad])
        return;
    m_lit[pad] = lit;
    sendLight(pad, lit);
}

// Every light that moves goes out before any comes on: a note taken from a lit pad lights for its new pad.
void ControllerLights::notesChanged()
{
    // Suppose lit pad 0 learns note 40 from lit pad 1. Sent pad by pad, the note-on for pad 0
    // would be followed by pad 1's note-off on 40, leaving the new light dark.
    std::array<bool, 16> moved{};
    for (int pad = 0; pad < 16; ++pad) {
        moved[pad] = m_notes.noteOf(pad) != m_litNote[pad];
        if (moved[pad] && m_lit[pad])
            sendLight(pad, false);
    }
    for (int pad = 0; pad < 16; ++pad) {
        if (!moved[pad])
            continue;
        m_litNote[pad] = m_notes.noteOf(pad);
        if (m_lit[pad])
            sendLight(pad, true);
    }
}

void ControllerLights::sendLight(int pad, bool lit)
{
    // Going dark keeps the recorded note, since the map may already hold another one or None.
    m_litNote[pad] = lit ? m_notes.noteOf(pad) : m_litNote[pad];
    if (m_litNote[pad] == PadNotes::None)
        return;
    const auto note = static_cast<std::uint8_t>(m_litNote[pad]);
    const auto channel = static_cast<std::uint8_t>(m_channel);
    if (lit)
        m_send(static_cast<std::uint8_t>(0x90 | channel), note, 127);
    else
        m_send(static_cast<std::uint8_t>(0x80 | channel), note, 0);
}

}  // namespace pad
