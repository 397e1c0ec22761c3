// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the recorder answers a command that failed: the capture device is stopped and closed, and the text for the
// code is shown in a message box.

#include "platform/api/mci.h"

namespace pad {

class ProgramServices;

// Sends "stop capture" and "close capture" (results ignored), then shows the text for code with an OK button and
// returns when the box is closed. The interpreter keeps what it knows of its last failure (the file that still
// holds a take) across those two commands, so the text can name it.
void reportCaptureFailure(ProgramServices& program, MciError code);

}  // namespace pad
