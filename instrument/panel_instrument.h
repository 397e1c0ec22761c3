#pragma once
// The panel played like an instrument. A pad key or a pad controller's note-on does exactly what a click on that
// pad does: it clicks the pad's button, so the window's own handler runs, with its colours, loop flag and tick.
// A file dropped on a pad, a background pad or a sample-picker button is kept for that pad as the picker keeps a
// file chosen in the dialog: an existing file is stored, anything else changes nothing. UI thread only; the
// views hand every action through the event gate.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "instrument/pad_grid.h"
#include "platform/toolkit/panel_input.h"

namespace pad {

class Form1;
class ProgramServices;

class PanelInstrument : public PanelInput {
public:
    PanelInstrument(Form1& form, ProgramServices& program);

    // Names each pad's key and note in its tooltip. `capOf` gives what the keyboard's layout prints on a key, or
    // "" when it cannot tell; then the US keyboard's cap is named.
    void nameKeys(const std::function<std::string(int keycode)>& capOf);

    bool takesKey(const KeyPress& key) const override;
    // A held key's repeats do nothing: a pad toggles once a press.
    void keyPressed(const KeyPress& key) override;

    // A note-on with a velocity of 1..127; notes outside the pad block do nothing. The pad's click plays at that
    // velocity when it starts the pad (keys and clicks play at 127).
    void noteOn(int note, int velocity = 127);

    // One existing file at a time, on a pad, a background pad or a picker.
    bool takesDrop(const Control* target, const std::vector<std::string>& paths) const override;
    void dropped(const Control& target, const std::string& path) override;

private:
    struct SampleSlot {
        bool background;
        int index;
    };
    std::optional<SampleSlot> slotOf(const Control& target) const;
    void play(GridPlace place, int velocity);

    Form1& m_form;
    ProgramServices& m_program;
    PadGrid m_grid;
};

}  // namespace pad
