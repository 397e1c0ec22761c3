// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/burst_sender.h"

#include <jack/midiport.h>

namespace pad::test {

// Passes one list of messages from the caller's thread to the JACK process thread without a lock.
// send() fills m_messages and then publishes its length in m_ready; process() reads only below
// that length and advances m_sent.
BurstSender::BurstSender(const std::string& client, const std::string& port) : m_jack(client + "-burst")
{
    m_port = m_jack.addPort("out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (m_jack.activate(&BurstSender::process, this))
        m_jack.connect(jack_port_name(m_port), client + ":" + port);
}

void BurstSender::send(std::vector<std::array<unsigned char, 3>> messages)
{
    m_messages = std::move(messages);
    // Release pairs with the acquire in process(), so a nonzero count implies a filled list.
    // m_sent is not set back here.
    m_ready.store(m_messages.size(), std::memory_order_release);
}

int BurstSender::process(jack_nframes_t frames, void* self)
{
    auto& sender = *static_cast<BurstSender*>(self);
    void* buffer = jack_port_get_buffer(sender.m_port, frames);
    jack_midi_clear_buffer(buffer);
    const std::size_t ready = sender.m_ready.load(std::memory_order_acquire);
    // Relaxed is enough, since process() alone writes m_sent.
    std::size_t next = sender.m_sent.load(std::memory_order_relaxed);
    // All at frame 0, in order; what does not fit waits for the next cycle.
    while (next < ready && jack_midi_event_write(buffer, 0, sender.m_messages[next].data(), 3) == 0)
        ++next;
    sender.m_sent.store(next, std::memory_order_release);
    return 0;
}

}  // namespace pad::test
