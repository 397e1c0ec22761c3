// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed texts of our results: written for the person who sees them in a message box.

#include "platform/api/mci.h"

namespace pad {

// Works by range, not by looking at the switch below: a result numbered past this bound counts as
// unknown even if it has a text, so the two must be extended together.
bool isKnownMciResult(MciError code)
{
    return code <= MciErrTextBufferTooSmall;
}

std::string mciResultText(MciError code)
{
    switch (code) {
    case MciOk: return "The command was carried out.";
    case MciErrMalformedCommand:
        return "The command was not understood: a word is unknown, missing or extra, or a value is not a number.";
    case MciErrUnknownAlias: return "No sound device is open under that name.";
    case MciErrAliasInUse: return "A sound device is already open under that name; close it first.";
    case MciErrUnsupportedType: return "Only a waveaudio device can be opened here.";
    case MciErrFormatRefused: return "The sound input cannot record in that format.";
    case MciErrNoCaptureDevice:
        return "No sound input could be reached. Check that the sound server is running and has an input.";
    case MciErrFileNotWritable: return "The recording could not be written to its file.";
    case MciErrFileExists: return "A file of that name exists already; the recording was not saved over it.";
    case MciErrBadFileName: return "The recording can only be saved under a plain file name in the current folder.";
    case MciErrNothingRecorded: return "There is no recording to save.";
    case MciErrDeviceBusy: return "The format cannot change while a recording runs or waits to be saved.";
    // mciSendStringA sets this after the interpreter has already succeeded, so the command has
    // taken effect. The terminating NUL needs room too: a reply of 4 characters needs a buffer of
    // 5.
    case MciErrTextBufferTooSmall: return "The answer does not fit in the buffer that was given for it.";
    // An unknown code still gets a text with its number, which mciGetErrorStringA copies out while
    // returning false.
    default: return "Unknown sound command error " + std::to_string(code) + ".";
    }
}

}  // namespace pad
