// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/burst_sender.h"

#include <jack/midiport.h>

namespace pad::test {

BurstSender::BurstSender(const std::string& client, const std::string& port)
{
    jack_status_t status{};
    m_client = jack_client_open((client + "-burst").c_str(), JackNoStartServer, &status);
    if (!m_client) {
        m_problem = "no JACK server for the sender";
        return;
    }
    m_port = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!m_port || jack_set_process_callback(m_client, &BurstSender::process, this) != 0 ||
        jack_activate(m_client) != 0) {
        m_problem = "the sender's port did not open";
        return;
    }
    if (jack_connect(m_client, jack_port_name(m_port), (client + ":" + port).c_str()) != 0)
        m_problem = "the sender did not connect to " + client + ":" + port;
}

BurstSender::~BurstSender()
{
    if (m_client)
        jack_client_close(m_client);
}

void BurstSender::send(std::vector<std::array<unsigned char, 3>> messages)
{
    m_messages = std::move(messages);
    m_ready.store(m_messages.size(), std::memory_order_release);
}

int BurstSender::process(jack_nframes_t frames, void* self)
{
    auto& sender = *static_cast<BurstSender*>(self);
    void* buffer = jack_port_get_buffer(sender.m_port, frames);
    jack_midi_clear_buffer(buffer);
    const std::size_t ready = sender.m_ready.load(std::memory_order_acquire);
    std::size_t next = sender.m_sent.load(std::memory_order_relaxed);
    // All at frame 0, in order; what does not fit waits for the next cycle.
    while (next < ready && jack_midi_event_write(buffer, 0, sender.m_messages[next].data(), 3) == 0)
        ++next;
    sender.m_sent.store(next, std::memory_order_release);
    return 0;
}

}  // namespace pad::test
