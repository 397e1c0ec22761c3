// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/midi_system_probe.h"

// alsa-lib 1.2.8 declares snd_lib_error_set_local outside its C linkage block.
extern "C" {
#include <alsa/asoundlib.h>
}

namespace pad {
namespace {

// Probes the sequencer by opening and at once closing it, while a scoped guard swaps this thread's
// ALSA error handler for one that discards everything.
void quietAlsa(const char*, int, const char*, int, const char*, va_list) {}

}  // namespace

bool alsaSequencerOpens()
{
    QuietAlsaOnThisThread quiet;
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        return false;
    snd_seq_close(sequencer);
    return true;
}

QuietAlsaOnThisThread::QuietAlsaOnThisThread() : m_previous(snd_lib_error_set_local(&quietAlsa)) {}

QuietAlsaOnThisThread::~QuietAlsaOnThisThread()
{
    // Must run on the constructing thread, since the handler is per thread; nested guards unwind
    // correctly in reverse order.
    snd_lib_error_set_local(m_previous);
}

}  // namespace pad
