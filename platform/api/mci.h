// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multimedia command functions that the recorder calls: a text command in, a 32-bit result out (0 is success),
// and a text for every result. Both dispatch to the installed command interpreter, by default the waveaudio
// interpreter of platform/mci/, which captures from the sound server's default input.
// Called from the UI thread; calls from other threads are serialised, never run at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pad {

using MciError = std::uint32_t;

// The results our interpreter gives; each has a text of its own.
enum MciResult : MciError {
    MciOk = 0,
    MciErrMalformedCommand = 1,     // an unknown verb, a missing or extra word, a value that is not a number
    MciErrUnknownAlias = 2,         // no device is open under the alias
    MciErrAliasInUse = 3,           // open with an alias that is already open
    MciErrUnsupportedType = 4,      // open of a device type other than waveaudio
    MciErrFormatRefused = 5,        // set asks for a format the capture device cannot record
    MciErrNoCaptureDevice = 6,      // no sound input can be reached (or it was lost while recording)
    MciErrFileNotWritable = 7,      // the take cannot be written or moved into place
    MciErrFileExists = 8,           // save would replace an existing file
    MciErrBadFileName = 9,          // save with a name that is not a plain file name in the current folder
    MciErrNothingRecorded = 10,     // save before anything was recorded
    MciErrDeviceBusy = 11,          // set while recording, or while a take waits to be saved
    MciErrTextBufferTooSmall = 12,  // the reply does not fit the caller's buffer
};

// What the two functions dispatch to. Replace it with setMciInterpreter (the recorder's tests script one).
class MciInterpreter {
public:
    virtual ~MciInterpreter() = default;
    // Runs one command; a reply, if the command has one, goes into reply. Returns 0 or an error code.
    virtual MciError send(std::string_view command, std::string& reply) = 0;
    // The text for a code; the default gives the fixed text of each MciResult, an interpreter may add detail about
    // the last failure (the file that keeps a take).
    virtual std::string errorText(MciError code);
};

// The fixed text of a code, without detail; an unknown code gets a text that names its number.
std::string mciResultText(MciError code);
bool isKnownMciResult(MciError code);

// Installs the interpreter that the two functions dispatch to and returns the one it replaces; nullptr puts the
// default waveaudio interpreter back. An interpreter is kept alive while a call runs on it.
std::shared_ptr<MciInterpreter> setMciInterpreter(std::shared_ptr<MciInterpreter> interpreter);

// Sends one command. A reply is copied into returnString (returnLength characters, the last one a NUL); with
// returnString null or returnLength 0 the reply is dropped. callbackWindow is accepted and never notified.
MciError mciSendStringA(const char* command, char* returnString, unsigned returnLength, void* callbackWindow);

// Fills buffer (length characters, NUL-terminated, cut to fit) with the text for the code. Returns true for a
// code that the interpreter knows.
bool mciGetErrorStringA(MciError code, char* buffer, unsigned length);

}  // namespace pad
