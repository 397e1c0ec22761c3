// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each of the sixteen pads stands in the four-by-four block on the panel, row 0 at the top and column 0 on
// the left, as read from the pads' places on the window, so that keys and pad controllers follow the panel.

#include <array>

namespace pad {

class Form1;

struct GridPlace {
    int row = 0;
    int column = 0;
    friend bool operator==(const GridPlace&, const GridPlace&) = default;
};

class PadGrid {
public:
    static constexpr int Rows = 4;
    static constexpr int Columns = 4;

    explicit PadGrid(Form1& form);

    // The pad (index 0..15) at a place of the block.
    int padAt(GridPlace place) const { return m_pads[place.row][place.column]; }
    GridPlace placeOf(int pad) const;

private:
    std::array<std::array<int, Columns>, Rows> m_pads{};
};

}  // namespace pad
