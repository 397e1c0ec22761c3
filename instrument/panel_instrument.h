// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel played like an instrument. A pad key or a pad controller's note-on does exactly what a click on that
// pad does: it clicks the pad's button, so the window's own handler runs, with its colours, loop flag and tick.
// A file dropped on a pad, a background pad or a sample-picker button is kept for that pad as the picker keeps a
// file chosen in the dialog: an existing file is stored, anything else changes nothing. A folder dropped on the pad
// area (the black square, whatever lies on it) or a pad picker is a kit for pads 1..16, and on a background pad or
// its picker a kit for the two background pads (instrument/kit_folder.h). UI thread only; the views hand every
// action through the event gate.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "instrument/pad_grid.h"
#include "instrument/pad_notes.h"
#include "platform/toolkit/panel_input.h"

namespace pad {

class Form1;
class ProgramServices;

class PanelInstrument : public PanelInput {
public:
    PanelInstrument(Form1& form, ProgramServices& program);

    // Names each pad's key and note in its tooltip, and names the note anew whenever a pad learns or forgets one.
    // `capOf` gives what the keyboard's layout prints on a key, or "" when it cannot tell; then the US keyboard's
    // cap is named.
    void nameKeys(const std::function<std::string(int keycode)>& capOf);

    // Which MIDI note plays which pad: the one map, read by the lights, the tooltips, sets and anyone else.
    PadNotes& notes() { return m_notes; }
    const PadNotes& notes() const { return m_notes; }

    // MIDI learn: the next note-on, on any channel, becomes the pad's note (0..15) and plays nothing. Asking
    // again for another pad, or cancelling, ends the wait. `onLearning` hears the pad that waits, or none.
    void learnNote(int pad);
    void cancelLearning();
    std::optional<int> learningPad() const { return m_learning; }
    void onLearning(std::function<void(std::optional<int> pad)> listener) { m_onLearning = std::move(listener); }

    bool takesKey(const KeyPress& key) const override;
    // A held key's repeats do nothing: a pad toggles once a press.
    void keyPressed(const KeyPress& key) override;

    // A note-on with a velocity of 1..127; a note that no pad has does nothing. The pad's click plays at that
    // velocity when it starts the pad (keys and clicks play at 127). While a pad learns, the note is its.
    void noteOn(int note, int velocity = 127);

    // Makes ready, for every pad that a note-on would start at once, the start that its note then fires in the
    // audio thread before the click reaches the window (AudioEngine::arm), and undoes it for every other pad: one
    // that plays or waits for its beat, a loop that starts on the grid, a pad without a note or a file, every pad
    // while one learns. Run after every handler, so that an arm is never older than the panel it was made from.
    void rearm();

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
    void playPad(int pad, int velocity);
    void nameNotes();
    void setLearning(std::optional<int> pad);

    Form1& m_form;
    ProgramServices& m_program;
    PadGrid m_grid;
    PadNotes m_notes{m_grid};
    std::array<std::string, 16> m_keyNames{};
    std::optional<int> m_learning;
    std::function<void(std::optional<int>)> m_onLearning;
    struct KitAnswer {
        std::string folder;
        bool background = false;
        std::vector<std::string> files;
    };
    mutable std::optional<KitAnswer> m_lastKit;
};

}  // namespace pad
