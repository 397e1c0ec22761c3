// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/pad_keys.h"

namespace pad {

// Searches the key table for a keycode, whose row and column there are also the pad's place on the
// panel.
std::optional<GridPlace> placeOfKey(int keycode)
{
    for (int row = 0; row < PadGrid::Rows; ++row)
        for (int column = 0; column < PadGrid::Columns; ++column)
            if (PadKeys[row][column].keycode == keycode)
                return GridPlace{row, column};
    return std::nullopt;
}

}  // namespace pad
