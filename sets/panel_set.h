// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel and a set: what the panel holds, taken as a set, and a set given to the panel as if each change were
// made by hand, through the same handlers and controls, so that the pads, the volume bars, the pan lamps and
// marker and the loop boxes show it. A pad that plays finishes with its old sample. UI thread, inside a handler.

#include "sets/set_file.h"

namespace pad {

class Form1;
class PadNotes;

PadSet setOfPanel(Form1& form, const PadNotes& notes);
void applySet(Form1& form, PadNotes& notes, const PadSet& set);

}  // namespace pad
