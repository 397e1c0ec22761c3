// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pad controller's lights follow the pads' buttons, the one record of what plays: a pad whose button turns red
// lights (note-on, velocity 127, on the pad's note), and goes dark (note-off) when its button turns any other
// colour, whoever changed it: a click, a key, a note, "SYN" or the tick. Each light is on the pad's note in the
// pads' note map, learnt or default; a lit pad that learns another note moves its light there. Messages go on the
// channel of the last note-on that came in (channel 1, index 0, before any). UI thread only.

#include <array>
#include <cstdint>
#include <functional>

#include "instrument/pad_grid.h"
#include "instrument/pad_notes.h"
#include "platform/toolkit/control_observer.h"

namespace pad {

class Form1;

class ControllerLights {
public:
    // One MIDI channel message of three bytes; must not block.
    using Send = std::function<void(std::uint8_t status, std::uint8_t note, std::uint8_t velocity)>;

    // Listens to the sixteen pad buttons from now on; `form` and `notes` outlive this. Without a note map, the
    // default layout's notes.
    ControllerLights(Form1& form, Send send, PadNotes* notes = nullptr);
    ~ControllerLights();
    ControllerLights(const ControllerLights&) = delete;
    ControllerLights& operator=(const ControllerLights&) = delete;

    // A note-on came in on this channel (0..15): the lights answer on it from now on.
    void noteOnCameOn(int channel) { m_channel = channel & 0x0F; }
    // Sends every pad's light as its button shows it, for a controller that has just connected.
    void sendState();

private:
    struct Watch : ControlObserver {
        ControllerLights* lights = nullptr;
        int pad = 0;
        void modelChanged() override { lights->padChanged(pad); }
    };
    void padChanged(int pad);
    void notesChanged();
    void sendLight(int pad, bool lit);

    Form1& m_form;
    Send m_send;
    PadGrid m_grid;
    PadNotes m_defaultNotes;
    PadNotes& m_notes;
    int m_notesListener = 0;
    std::array<Watch, 16> m_watches{};
    std::array<bool, 16> m_lit{};
    // The note each pad's light was last sent on, to put it out there when the pad learns another.
    std::array<int, 16> m_litNote{};
    int m_channel = 0;
};

}  // namespace pad
