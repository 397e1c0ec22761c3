#pragma once
// The panel played like an instrument. A pad key or a pad controller's note-on does exactly what a click on that
// pad does: it clicks the pad's button, so the window's own handler runs, with its colours, loop flag and tick.
// A file dropped on a pad, a background pad or a sample-picker button is kept for that pad as the picker keeps a
// file chosen in the dialog: an existing file is stored, anything else changes nothing. A folder dropped on the pad
// area (the black square, whatever lies on it) or a pad picker is a kit for pads 1..16, and on a background pad or
// its picker a kit for the two background pads (instrument/kit_folder.h). UI thread only; the views hand every
// action through the event gate.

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

    // One existing file or folder at a time. A folder is taken only where it is a kit and when it holds a sound
    // file; the answer for the last folder asked about is kept, as the drag asks at every move.
    bool takesDrop(const DropPlace& place, const std::vector<std::string>& paths) const override;
    void dropped(const DropPlace& place, const std::string& path) override;

    // The black square under the pads on the panel's picture, in twips: a kit dropped there goes to the pads.
    static constexpr float PadAreaLeft = 4665, PadAreaTop = 4755, PadAreaRight = 9285, PadAreaBottom = 9375;

private:
    struct SampleSlot {
        bool background;
        int index;
    };
    std::optional<SampleSlot> slotOf(const Control& target) const;
    // Which kit a folder dropped here makes: true for the background pads', false for the pads'.
    std::optional<bool> kitOf(const DropPlace& place) const;
    const std::vector<std::string>& kitFiles(const std::string& folder, bool background) const;
    void play(GridPlace place, int velocity);

    Form1& m_form;
    ProgramServices& m_program;
    PadGrid m_grid;
    struct KitAnswer {
        std::string folder;
        bool background = false;
        std::vector<std::string> files;
    };
    mutable std::optional<KitAnswer> m_lastKit;
};

}  // namespace pad
