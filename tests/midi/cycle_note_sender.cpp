// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/cycle_note_sender.h"

#include <jack/midiport.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace pad::test {

// Sends one message at a time, handed to the process thread through atomics, with m_pending as the
// flag that passes ownership. sendAt() fills in the message, raises the flag and polls; process()
// writes the event, stores its frame and lowers the flag. The fields hold a single message, so
// calls to sendAt() must not overlap.
CycleNoteSender::CycleNoteSender(const std::string& client, const std::string& port)
    : m_jack("cycle-sender-" + std::to_string(::getpid()))
{
    m_out = m_jack.addPort("out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (m_jack.activate(&CycleNoteSender::process, this))
        m_jack.connect(jack_port_name(m_out), client + ":" + port);
}

std::int64_t CycleNoteSender::sendAt(std::uint32_t offset, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    m_sentAt.store(-1);
    // Status goes in the lowest byte: 0x90, 36, 127 packs to 0x7F2490, and process() unpacks it in
    // the same order.
    m_message.store(std::uint32_t{status} | std::uint32_t{data1} << 8 | std::uint32_t{data2} << 16);
    m_offset.store(offset);
    // Raised last, so process() never pairs the flag with a half-set message.
    m_pending.store(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (m_pending.load()) {
        if (std::chrono::steady_clock::now() > until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return m_sentAt.load();
}

int CycleNoteSender::process(std::uint32_t frames, void* self)
{
    auto& sender = *static_cast<CycleNoteSender*>(self);
    void* buffer = jack_port_get_buffer(sender.m_out, frames);
    jack_midi_clear_buffer(buffer);
    // With zero frames, frames - 1 below would wrap; the message stays pending instead.
    if (!sender.m_pending.load() || frames == 0)
        return 0;
    const std::uint32_t message = sender.m_message.load();
    const jack_midi_data_t bytes[3] = {static_cast<jack_midi_data_t>(message),
                                       static_cast<jack_midi_data_t>(message >> 8),
                                       static_cast<jack_midi_data_t>(message >> 16)};
    const std::uint32_t offset = std::min(sender.m_offset.load(), frames - 1);
    if (jack_midi_event_write(buffer, offset, bytes, sizeof bytes) == 0)
        sender.m_sentAt.store(static_cast<std::int64_t>(jack_last_frame_time(sender.m_jack.handle())) + offset);
    // Lowered only after m_sentAt is stored, because sendAt() reads it as soon as the flag drops.
    // A refused write leaves -1 there.
    sender.m_pending.store(false);
    return 0;
}

}  // namespace pad::test
