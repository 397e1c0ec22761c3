// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file is one the players can play: the sound engine's decoder opens it. UI thread or any other; it
// opens the file and reads its header, so keep it off the audio thread.

#include <string>

namespace pad {

bool readsAsSound(const std::string& path);

}  // namespace pad
