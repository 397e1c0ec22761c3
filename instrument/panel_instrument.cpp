// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/panel_instrument.h"

#include "instrument/kit_folder.h"
#include "instrument/pad_keys.h"
#include "instrument/pad_notes.h"
#include "panel/form1.h"
#include "platform/toolkit/program_services.h"

namespace pad {

// Brings keys, notes and dropped files to the panel's own controls. Keys and notes both end in
// playPad(), which clicks the pad's button, so the panel's handler decides what a press does.
// m_learning diverts the next note-on into the note map, and a change of that map renames the
// tooltips. rearm() prepares the players for notes that would start a pad at once, and noteOn()
// ends what the click did not claim.
PanelInstrument::PanelInstrument(Form1& form, ProgramServices& program) : m_form(form), m_program(program), m_grid(form)
{
    m_notes.onChange([this] { nameNotes(); });
}

// Stores a cap for each pad by its place in the grid, then rebuilds the tooltips. A missing
// function or an empty answer falls back to the US cap, so no name stays empty afterwards.
void PanelInstrument::nameKeys(const std::function<std::string(int keycode)>& capOf)
{
    for (int row = 0; row < PadGrid::Rows; ++row) {
        for (int column = 0; column < PadGrid::Columns; ++column) {
            const PadKey& key = PadKeys[row][column];
            std::string cap = capOf ? capOf(key.keycode) : std::string();
            if (cap.empty())
                cap = key.usCap;
            m_keyNames[m_grid.padAt({row, column})] = cap;
        }
    }
    nameNotes();
}

void PanelInstrument::nameNotes()
{
    for (int pad = 0; pad < 16; ++pad) {
        if (m_keyNames[pad].empty())
            continue;  // not named yet
        const int note = m_notes.noteOf(pad);
        m_form.padButton(pad).setToolTipText(
            "Key " + m_keyNames[pad] + ", " +
            (note == PadNotes::None ? std::string("no MIDI note") : "MIDI note " + std::to_string(note)));
    }
}

void PanelInstrument::learnNote(int pad)
{
    if (pad >= 0 && pad < 16)
        setLearning(pad);
}

void PanelInstrument::cancelLearning()
{
    setLearning(std::nullopt);
}

void PanelInstrument::setLearning(std::optional<int> pad)
{
    // The listener hears only real changes; cancelling when nothing is being learnt is silent.
    if (pad == m_learning)
        return;
    m_learning = pad;
    if (m_onLearning)
        m_onLearning(m_learning);
}

bool PanelInstrument::takesKey(const KeyPress& key) const
{
    return !key.withCommandModifier && placeOfKey(key.keycode).has_value();
}

void PanelInstrument::keyPressed(const KeyPress& key)
{
    // Auto-repeat is dropped because each click acts on the pad again, so a held key would keep
    // pressing it.
    if (key.autoRepeat || !takesKey(key))
        return;
    play(*placeOfKey(key.keycode), 127);
}

void PanelInstrument::noteOn(int note, int velocity)
{
    if (const auto pad = m_learning) {
        // Learning ends before the map changes, so the map's listeners already find it over. The
        // note that is learnt does not play the pad.
        setLearning(std::nullopt);
        m_notes.learn(*pad, note);
    } else if (const auto pad = m_notes.padOf(note)) {
        playPad(*pad, velocity);
    }
    // A start that this note fired before the window heard of it, and that the click did not take (the note was
    // learnt, or is no pad's now), is not the panel's.
    for (int pad = 0; pad < 16; ++pad)
        m_form.padPlayer(pad).endUnclaimedStrike(note);
}

void PanelInstrument::rearm()
{
    // A negative next boundary means that starts are not quantised.
    const bool quantised = m_form.timing().nextBoundary() >= 0.0;
    for (int pad = 0; pad < 16; ++pad) {
        MediaPlayer& player = m_form.padPlayer(pad);
        const int note = m_notes.noteOf(pad);
        const std::string& path = m_form.PadSample(pad);
        // What the pad's handler does with a press: a black pad starts, with the box's loop flag (greyed loops too).
        const bool loop = m_form.loopCheckBox(pad).Value() != 0;
        // A press on a red pad does not start it, and a waiting start or stop is already settled
        // for later. A looping pad under quantising waits for the boundary, so it is not armed,
        // while a pad without loop still is.
        const bool startsAtOnce = m_form.padButton(pad).BackColor() != colour::Red && !player.startWaiting() &&
                                  !player.stopWaiting() && !(loop && quantised);
        // While a pad is learning, no player is armed, because the next note is to be learnt and
        // not heard.
        if (!m_learning && note != PadNotes::None && !path.empty() && startsAtOnce)
            player.arm(note, path, loop);
        else
            player.disarm();
    }
}

void PanelInstrument::play(GridPlace place, int velocity)
{
    playPad(m_grid.padAt(place), velocity);
}

void PanelInstrument::playPad(int pad, int velocity)
{
    // The velocity is the player's for this one click only: a later click on the panel plays the pad as set.
    MediaPlayer& player = m_form.padPlayer(pad);
    // Set before the click, since the handler starts the player inside click(), and put back to
    // full after it.
    player.setStartVelocity(velocity);
    m_form.padButton(pad).click();
    player.setStartVelocity(127);
}

// Compares addresses, so the pad's button and its companion control of the same index give the
// same slot.
std::optional<PanelInstrument::SampleSlot> PanelInstrument::slotOf(const Control& target) const
{
    for (int i = 0; i < PadGrid::Rows * PadGrid::Columns; ++i)
        if (&target == &m_form.padButton(i) || &target == &m_form.Command21(i))
            return SampleSlot{false, i};
    for (int i = 0; i < 2; ++i)
        if (&target == &m_form.backgroundButton(i) || &target == &m_form.Command22(i))
            return SampleSlot{true, i};
    return std::nullopt;
}

// True means the background pads, false the sixteen pads, and none a place that takes no kit. A
// control that belongs to no slot still counts as the pads when the point lies in their area.
std::optional<bool> PanelInstrument::kitOf(const DropPlace& place) const
{
    if (place.control) {
        if (const auto slot = slotOf(*place.control))
            return slot->background;
    }
    // The right and bottom edges are outside the area.
    const bool onPadArea = place.x >= PadAreaLeft && place.x < PadAreaRight && place.y >= PadAreaTop &&
                           place.y < PadAreaBottom;
    if (onPadArea)
        return false;
    return std::nullopt;
}

// Remembers the last answer, so that repeated questions during a drag do not probe the same folder
// again. The reference holds only until m_lastKit is replaced or reset.
const std::vector<std::string>& PanelInstrument::kitFiles(const std::string& folder, bool background) const
{
    if (!m_lastKit || m_lastKit->folder != folder || m_lastKit->background != background)
        m_lastKit = KitAnswer{folder, background, soundFilesIn(folder, background ? 2 : 16)};
    return m_lastKit->files;
}

bool PanelInstrument::takesDrop(const DropPlace& place, const std::vector<std::string>& paths) const
{
    // One path at a time is accepted, be it a file or a folder.
    if (paths.size() != 1)
        return false;
    const std::string& path = paths.front();
    if (isFolder(path)) {
        const auto background = kitOf(place);
        return background && !kitFiles(path, *background).empty();
    }
    return place.control && slotOf(*place.control).has_value() && m_program.fileExists(path);
}

void PanelInstrument::dropped(const DropPlace& place, const std::string& path)
{
    if (isFolder(path)) {
        const auto background = kitOf(place);
        if (!background)
            return;
        // Read anew: the folder may have changed since the drag asked about it.
        m_lastKit.reset();
        const std::vector<std::string> files = kitFiles(path, *background);
        // A kit with fewer files than slots fills the first ones and leaves the others alone: five
        // files on the pads change pads 0 to 4.
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (*background)
                m_form.BackgroundSample(static_cast<int>(i)) = files[i];
            else
                m_form.PadSample(static_cast<int>(i)) = files[i];
        }
        return;
    }
    // A single file needs a control of a slot beneath it; the space between the pads takes only
    // folders.
    const auto slot = place.control ? slotOf(*place.control) : std::nullopt;
    if (!slot || !m_program.fileExists(path))
        return;
    if (slot->background)
        m_form.BackgroundSample(slot->index) = path;
    else
        m_form.PadSample(slot->index) = path;
}

}  // namespace pad
