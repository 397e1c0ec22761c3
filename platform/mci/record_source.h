// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a take records: the sound server's default input (a microphone, a line in, or whatever the desktop routes
// there), or what the pads play, straight from the engine's mix. The choice is the player's, for the rest of the
// run; each take reads it when it opens its source.

namespace pad {

enum class RecordSource { SoundInput, PadMix };

// Any thread.
void setRecordSource(RecordSource source);
RecordSource recordSource();

}  // namespace pad
