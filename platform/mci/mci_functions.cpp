// SPDX-License-Identifier: GPL-3.0-or-later
// The two command functions and the slot that holds the interpreter they dispatch to.

#include "platform/api/mci.h"

#include "platform/mci/wave_audio_interpreter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace pad {
namespace {

struct InterpreterSlot {
    std::mutex lock;  // guards installed
    std::shared_ptr<MciInterpreter> installed;
    std::mutex callLock;  // one command at a time, whatever thread sends it
};

InterpreterSlot& slot()
{
    static InterpreterSlot s;
    return s;
}

std::shared_ptr<MciInterpreter> current()
{
    InterpreterSlot& s = slot();
    std::lock_guard guard(s.lock);
    if (!s.installed)
        s.installed = std::make_shared<WaveAudioInterpreter>();
    return s.installed;
}

// Copies text into a caller's buffer of length characters, cut to fit and always NUL-terminated.
void copyOut(const std::string& text, char* buffer, unsigned length)
{
    if (buffer == nullptr || length == 0)
        return;
    std::size_t n = std::min<std::size_t>(text.size(), length - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

std::string MciInterpreter::errorText(MciError code)
{
    return mciResultText(code);
}

std::shared_ptr<MciInterpreter> setMciInterpreter(std::shared_ptr<MciInterpreter> interpreter)
{
    InterpreterSlot& s = slot();
    std::lock_guard guard(s.lock);
    std::shared_ptr<MciInterpreter> previous = std::move(s.installed);
    s.installed = std::move(interpreter);
    return previous;
}

MciError mciSendStringA(const char* command, char* returnString, unsigned returnLength, void* /*callbackWindow*/)
{
    copyOut("", returnString, returnLength);
    if (command == nullptr)
        return MciErrMalformedCommand;
    std::shared_ptr<MciInterpreter> interpreter = current();
    std::lock_guard call(slot().callLock);
    std::string reply;
    MciError result = interpreter->send(command, reply);
    if (result == MciOk && returnString != nullptr && returnLength > 0 && reply.size() >= returnLength)
        result = MciErrTextBufferTooSmall;
    copyOut(reply, returnString, returnLength);
    return result;
}

bool mciGetErrorStringA(MciError code, char* buffer, unsigned length)
{
    std::shared_ptr<MciInterpreter> interpreter = current();
    std::lock_guard call(slot().callLock);
    copyOut(interpreter->errorText(code), buffer, length);
    return isKnownMciResult(code);
}

}  // namespace pad
