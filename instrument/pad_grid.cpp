// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/pad_grid.h"

#include <algorithm>
#include <stdexcept>

#include "panel/form1.h"

namespace pad {

// Reads the block from the buttons' positions once, at construction, and keeps it as a table of
// pad indices that placeOf() searches. Buttons moved later do not change it.
PadGrid::PadGrid(Form1& form)
{
    // Top to bottom, then left to right within a row: four pads a row.
    std::array<int, Rows * Columns> order{};
    for (int pad = 0; pad < Rows * Columns; ++pad)
        order[pad] = pad;
    std::sort(order.begin(), order.end(), [&form](int a, int b) {
        const CommandButton& x = form.padButton(a);
        const CommandButton& y = form.padButton(b);
        return x.Top() != y.Top() ? x.Top() < y.Top() : x.Left() < y.Left();
    });
    // After the sort, each run of four entries is one row: row 1, column 2 is order[6]. The tops
    // in a row must be exactly equal, otherwise the grid is refused with an exception.
    for (int row = 0; row < Rows; ++row) {
        const float top = form.padButton(order[row * Columns]).Top();
        for (int column = 0; column < Columns; ++column) {
            const int pad = order[row * Columns + column];
            if (form.padButton(pad).Top() != top)
                throw std::logic_error("the pads do not stand in rows of four");
            m_pads[row][column] = pad;
        }
    }
}

GridPlace PadGrid::placeOf(int pad) const
{
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            if (m_pads[row][column] == pad)
                return {row, column};
    throw std::out_of_range("no such pad");
}

}  // namespace pad
