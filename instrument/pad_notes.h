#pragma once
// The notes of a four-by-four pad controller in its common layout: 36 to 51 from the bottom-left pad, left to
// right, row by row upward. Any channel.

#include <optional>

#include "instrument/pad_grid.h"

namespace pad {

inline constexpr int FirstPadNote = 36;

// The place of the pad that the note plays; none for a note outside 36..51.
std::optional<GridPlace> placeOfNote(int note);
int noteOf(GridPlace place);

}  // namespace pad
