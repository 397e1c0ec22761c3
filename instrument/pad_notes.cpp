// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/pad_notes.h"

namespace pad {

// Converts between notes and grid places, and keeps the map of notes to pads that starts from that
// layout. Changes to the map end in changed(), which calls the listeners after the new notes are
// in.
std::optional<GridPlace> placeOfNote(int note)
{
    const int step = note - FirstPadNote;
    if (step < 0 || step >= PadGrid::Rows * PadGrid::Columns)
        return std::nullopt;
    // Notes rise from the bottom row: 41 is step 5, so row 3 - 1 = 2 and column 1.
    return GridPlace{PadGrid::Rows - 1 - step / PadGrid::Columns, step % PadGrid::Columns};
}

int noteOf(GridPlace place)
{
    return FirstPadNote + (PadGrid::Rows - 1 - place.row) * PadGrid::Columns + place.column;
}

PadNotes::PadNotes(const PadGrid& grid)
{
    for (int pad = 0; pad < 16; ++pad)
        m_defaults[pad] = pad::noteOf(grid.placeOf(pad));
    m_notes = m_defaults;
}

std::optional<int> PadNotes::padOf(int note) const
{
    // Several pads may hold None, so it must not match as a note.
    for (int pad = 0; pad < 16; ++pad)
        if (m_notes[pad] == note && note != None)
            return pad;
    return std::nullopt;
}

void PadNotes::learn(int pad, int note)
{
    if (note < 0 || note > 127)
        return;
    // The old holder loses the note first, which keeps a note on one pad at most.
    if (const auto holder = padOf(note); holder && *holder != pad)
        m_notes[*holder] = None;
    m_notes[pad] = note;
    changed();
}

void PadNotes::forget(int pad)
{
    // Goes through learn(), so a pad that had taken this default note loses it.
    learn(pad, m_defaults[pad]);
}

void PadNotes::setAll(const std::array<int, 16>& notes)
{
    m_notes = notes;
    changed();
}

void PadNotes::reset()
{
    setAll(m_defaults);
}

int PadNotes::onChange(std::function<void()> listener)
{
    m_listeners.emplace_back(++m_nextListener, std::move(listener));
    return m_nextListener;
}

void PadNotes::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void PadNotes::changed()
{
    // A copy: a listener may remove itself or another.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        listener();
}

}  // namespace pad
