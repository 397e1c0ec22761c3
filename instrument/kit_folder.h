// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A kit is a folder of sound files. Dropped on the pads, its first sixteen sound files in name order go to pads
// 1..16; dropped on a background pad, its first two go to background pads 1 and 2. At start, a kit folder laid out
// like the program's own (S1.mp3 .. S16.mp3, B1.mp3, B2.mp3) stands in for the program's kit. UI thread.

#include <cstddef>
#include <string>
#include <vector>

namespace pad {

class Form1;

// The first `count` files of the folder (not of its sub-folders) that the players can play, in the byte order of
// their names; a file that cannot be read as sound is skipped, whatever its name. Empty for a missing folder.
std::vector<std::string> soundFilesIn(const std::string& folder, std::size_t count);

// True for an existing folder (or a link to one).
bool isFolder(const std::string& path);

// After Load: the pad bank's sample paths named as the default kit's, in `folder` in place of the program's.
// A file that is not there is found out as a missing default file is: its pad plays nothing.
void useKitFolder(Form1& form, const std::string& folder);

}  // namespace pad
