// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recorder's source, chosen with a right-click on the rec button: the sound input (checked at start) or what
// the pads play. The menu is only a view: the choice is the recorder's, read and set through the two functions
// it is given, and set through the event gate like every other control's handler.

#include <functional>

#include "platform/mci/record_source.h"

class QWidget;

namespace pad {

class EventGate;

// Gives the panel's child named "rec" its menu; false when the panel has no such child. `current` says which
// entry to check as the menu opens, `choose` takes the player's choice. The gate outlives the panel.
bool attachRecordSourceMenu(QWidget& panel, EventGate& events, std::function<RecordSource()> current,
                            std::function<void(RecordSource)> choose);

// The two entries as the menu shows them.
inline constexpr const char* RecordSoundInputText = "Record the sound input";
inline constexpr const char* RecordPadMixText = "Record what the pads play";

}  // namespace pad
