// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the control that a record of the stored layout describes, by its name and array index, among the
// controls of panel/control_table.h.
#include <stdexcept>
#include <string>
#include <utility>

#include "panel/form1.h"
#include "panel/stored_layout.h"

namespace pad {

Control& Form1::storedControl(const StoredControl& stored)
{
    if (stored.index >= 0) {
#define PAD_ARRAY_ELEMENT(kind, member, ...)                                                                           \
    if (stored.name == #member)                                                                                        \
        return member(stored.index);
#define PAD_NOT_AN_ARRAY(...)
        PAD_FORM1_CONTROLS(PAD_NOT_AN_ARRAY, PAD_ARRAY_ELEMENT, PAD_NOT_AN_ARRAY)
#undef PAD_ARRAY_ELEMENT
#undef PAD_NOT_AN_ARRAY
        throw std::logic_error("stored layout: no control array " + std::string(stored.name));
    }
    // Players are not controls of the toolkit: the stored layout keeps them apart.
#define PAD_SINGLE_CONTROL(kind, member, ...) {#member, &member},
#define PAD_NOT_A_SINGLE(...)
    const std::pair<std::string_view, Control*> singles[] = {
        PAD_FORM1_CONTROLS(PAD_SINGLE_CONTROL, PAD_NOT_A_SINGLE, PAD_NOT_A_SINGLE)};
#undef PAD_SINGLE_CONTROL
#undef PAD_NOT_A_SINGLE
    for (const auto& [name, control] : singles)
        if (name == stored.name)
            return *control;
    throw std::logic_error("stored layout: no control " + std::string(stored.name));
}

}  // namespace pad
