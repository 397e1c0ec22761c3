/*
 * Converts between notes and places, flipping the rows because notes rise from the bottom: 36 is
 * row 3, column 0; 51 is row 0, column 3.
 */
#include "instrument/pad_notes.h"

namespace pad {

std::optional<GridPlace> placeOfNote(int note)
{
    const int step = note - FirstPadNote;
    if (step < 0 || step >= PadGrid::Rows * PadGrid::Columns)
        return std::nullopt;
    return GridPlace{PadGrid::Rows - 1 - step / PadGrid::Columns, step % PadGrid::Columns};
}

int noteOf(GridPlace place)
{
    return FirstPadNote + (PadGrid::Rows - 1 - place.row) * PadGrid::Columns + place.column;
}

}  // namespace pad
