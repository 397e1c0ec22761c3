// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks, without a word on standard error, whether the ALSA sequencer opens, so that RtMidi is only ever opened on
// it when it does (RtMidi prints and throws otherwise). Caller's thread.

#include <cstdarg>

namespace pad {

bool alsaSequencerOpens();

// While alive, ALSA's library messages are silenced on this thread only.
class QuietAlsaOnThisThread {
public:
    QuietAlsaOnThisThread();
    ~QuietAlsaOnThisThread();
    QuietAlsaOnThisThread(const QuietAlsaOnThisThread&) = delete;
    QuietAlsaOnThisThread& operator=(const QuietAlsaOnThisThread&) = delete;

    // ALSA's thread-local handler type (snd_local_error_handler_t).
    using Handler = void (*)(const char* file, int line, const char* function, int err, const char* format,
                             va_list arguments);

private:
    Handler m_previous;
};

}  // namespace pad
