// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control's font as the stored layout names it; the views pick the nearest installed face.

#include <string>

namespace pad {

struct TextFont {
    std::string name = "Arial";
    float size = 8.25f;  // points
    bool bold = false;

    bool operator==(const TextFont&) const = default;
};

}  // namespace pad
