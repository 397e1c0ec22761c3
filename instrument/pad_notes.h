// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pads' MIDI notes. By default those of a four-by-four pad controller in its common layout: 36 to 51 from the
// bottom-left pad, left to right, row by row upward, on any channel. A pad may learn another note (PadNotes), so
// that a controller with another layout plays the panel; the map is the one record of which note plays which pad.

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "instrument/pad_grid.h"

namespace pad {

inline constexpr int FirstPadNote = 36;

// The place of the pad that the note plays in the default layout; none for a note outside 36..51.
std::optional<GridPlace> placeOfNote(int note);
int noteOf(GridPlace place);

// Which note plays which pad (index 0..15), learnt or by default. A note belongs to one pad at most: a pad that
// learns a note another pad had takes it from that pad, which then has none until it learns or forgets. UI thread.
class PadNotes {
public:
    static constexpr int None = -1;

    explicit PadNotes(const PadGrid& grid);

    // The pad's note, or None.
    int noteOf(int pad) const { return m_notes[pad]; }
    // The pad the note plays, or none.
    std::optional<int> padOf(int note) const;
    // The pad's note in the default layout.
    int defaultNoteOf(int pad) const { return m_defaults[pad]; }
    const std::array<int, 16>& all() const { return m_notes; }

    // The pad plays the note from now on (0..127).
    void learn(int pad, int note);
    // The pad plays its note of the default layout again.
    void forget(int pad);
    // Every pad's note at once, as a set holds them (each 0..127 or None, no note twice).
    void setAll(const std::array<int, 16>& notes);
    void reset();

    // Called after every change, until removed with the number this returns.
    int onChange(std::function<void()> listener);
    void removeListener(int id);

private:
    void changed();

    std::array<int, 16> m_defaults{};
    std::array<int, 16> m_notes{};
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListener = 0;
};

}  // namespace pad
