#pragma once
// How the recorder answers a command that failed: the capture device is stopped and closed, and the text for the
// code is shown in a message box.

#include "platform/mci.h"

namespace pad {

class ProgramServices;

// Sends "stop capture" and "close capture" (results ignored), then shows the text for code with an OK button and
// returns when the box is closed. The text is fetched before those two commands: it may name the file that keeps
// the take, which the interpreter only tells about its last failing command.
void reportCaptureFailure(ProgramServices& program, MciError code);

}  // namespace pad
