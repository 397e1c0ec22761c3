#pragma once
// A control's font as the stored layout names it; the views pick the nearest installed face.

#include <string>

namespace pad {

struct FontSpec {
    std::string name = "Arial";
    float size = 8.25f;  // points
    bool bold = false;

    bool operator==(const FontSpec&) const = default;
};

}  // namespace pad
