#pragma once
// The recorder's source, chosen with a right-click on the rec button: the sound input (checked at start) or what
// the pads play. The menu is the view's alone; the recorder reads the choice when its next take opens.

class QWidget;

namespace pad {

// Gives the panel's child named "rec" its menu; false when the panel has no such child.
bool attachRecordSourceMenu(QWidget& panel);

// The two entries as the menu shows them.
inline constexpr const char* RecordSoundInputText = "Record the sound input";
inline constexpr const char* RecordPadMixText = "Record what the pads play";

}  // namespace pad
