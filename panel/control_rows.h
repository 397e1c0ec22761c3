// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control list as data, for what needs to read it while running: the stored layout names its records by
// these names, and the documentation check walks the rows.

#include <span>
#include <string_view>

#include "panel/control_table.h"

namespace pad {

struct ControlRow {
    std::string_view kind;         // the toolkit's kind: CommandButton, Label, MediaPlayer...
    std::string_view name;         // the fixed name, also Form1's member
    int count;                     // elements of a control array; 0 for a single control
    std::string_view handler;      // "" when no event of the control is handled
    std::string_view handlerFile;  // the source file that defines the handler, from the project's root
    std::string_view role;
};

// In the order of Form1's members.
std::span<const ControlRow> form1ControlRows();

// The name of every control, so that a record naming a control that the list lacks does not compile.
namespace controlName {
#define PAD_NAME_OF_CONTROL(kind, name, ...) inline constexpr std::string_view name = #name;
#define PAD_NAME_OF_PLAYER(name, ...) inline constexpr std::string_view name = #name;
PAD_FORM1_CONTROLS(PAD_NAME_OF_CONTROL, PAD_NAME_OF_CONTROL, PAD_NAME_OF_PLAYER)
#undef PAD_NAME_OF_CONTROL
#undef PAD_NAME_OF_PLAYER
}  // namespace controlName

}  // namespace pad
