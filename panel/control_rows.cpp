// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/control_rows.h"

namespace pad {

namespace {

// The list's bare word `none` arrives here as the text "none" and becomes "", while
// "Command1_Click" passes through unchanged.
constexpr std::string_view handlerName(std::string_view handler)
{
    return handler == "none" ? "" : handler;
}

#define PAD_ROW_OF_CONTROL(kind, name, family, event, handler, file, role)                                             \
    {#kind, #name, 0, handlerName(#handler), file, role},
#define PAD_ROW_OF_ARRAY(kind, name, count, event, handler, file, role)                                                \
    {#kind, #name, count, handlerName(#handler), file, role},
// A player's row carries no handler or file, so both are written as ""; its voice number is
// dropped.
#define PAD_ROW_OF_PLAYER(name, voice, role) {"MediaPlayer", #name, 0, "", "", role},
constexpr ControlRow Rows[] = {PAD_FORM1_CONTROLS(PAD_ROW_OF_CONTROL, PAD_ROW_OF_ARRAY, PAD_ROW_OF_PLAYER)};
#undef PAD_ROW_OF_CONTROL
#undef PAD_ROW_OF_ARRAY
#undef PAD_ROW_OF_PLAYER

}  // namespace

std::span<const ControlRow> form1ControlRows()
{
    // The span copies nothing and stays valid after the return because Rows has static storage.
    return Rows;
}

}  // namespace pad
