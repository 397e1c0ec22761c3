// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pads (1..16) whose buttons show that they play, in pad order.

#include <vector>

#include "panel/form1.h"

namespace pad::test {

inline std::vector<int> padsShowingRed(Form1& form)
{
    std::vector<int> red;
    for (int i = 0; i < 16; ++i)
        if (form.padButton(i).BackColor() == colour::Red)
            red.push_back(i + 1);
    return red;
}

}  // namespace pad::test
