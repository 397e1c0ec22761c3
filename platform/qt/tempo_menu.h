// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing in time, chosen with a right-click on "SYN": when loops start (at once, checked at start; on the next
// beat; on the next bar), the tempo in a small dialog, joining an Ableton Link session, and whether loops follow
// the tempo. The choices are the PlayTiming's; the menu changes them through the event gate, between handlers.

#include <string>

class QWidget;

namespace pad {

class EventGate;
class PlayTiming;

// Gives the panel's child named "Command19" ("SYN") its menu; false when the panel has no such child.
bool attachTempoMenu(QWidget& panel, PlayTiming& timing, EventGate& events);

// The entries as the menu shows them.
inline constexpr const char* StartAtOnceText = "Start loops at once";
inline constexpr const char* StartOnBeatText = "Start loops on the next beat";
inline constexpr const char* StartOnBarText = "Start loops on the next bar";
inline constexpr const char* TempoDialogTitle = "Tempo";
inline constexpr const char* LoopsFollowTempoText = "Loops follow the tempo";
// How often a Link session's tempo is passed on to the loops that follow it.
inline constexpr int SessionPollMs = 250;
// "Tempo: 120 BPM..."
std::string tempoEntryText(double bpm);
// "Join a Link session", and "Join a Link session (2 peers)" once joined.
std::string linkEntryText(bool joined, int peers);

}  // namespace pad
