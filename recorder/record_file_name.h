// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name a take is saved under: the date and time of its start, made into a plain file name in the current
// directory.

#include <string>

namespace pad {

// From the general date-and-time text "dd/mm/yyyy hh:nn:ss": the characters at the 1-based positions 3, 6, 11, 14
// and 17 become "_" (a position past the end of a shorter text is skipped), then ".WAV" is appended, giving
// dd_mm_yyyy_hh_nn_ss.WAV. Any other "/" or "\" becomes "_" as well, so that the name never leaves the folder.
std::string recordFileName(std::string dateTime);

// name itself when nothing in the current directory has it; otherwise the first free one of name_2, name_3, ...
// (the number before the extension), so that a take never lands on an earlier one.
std::string unusedFileName(const std::string& name);

}  // namespace pad
