#pragma once
// Asks, without a word on standard error, which MIDI system can be reached, so that RtMidi is only ever opened on
// one that answers (it prints and throws otherwise). Caller's thread.

#include <cstdarg>

namespace pad {

// A JACK server answers on the default server name (JACK_DEFAULT_SERVER); none is started. Silences libjack's own
// error and information output for the rest of the process.
bool jackServerAnswers();

// The ALSA sequencer opens for input.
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
