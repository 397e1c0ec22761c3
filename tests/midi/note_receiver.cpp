// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/note_receiver.h"

#include <jack/midiport.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace pad::test {
namespace {

// Passes MIDI events from JACK's process thread to the test's thread: the callback copies them out
// of the cycle's buffer into a queue, and collect() moves them on to the message list. The waits
// poll that list, so the callback never waits for the test. Losses and late cycles are counted
// beside it.
constexpr auto Patience = std::chrono::seconds(20);

}  // namespace

NoteReceiver::NoteReceiver(const std::string& output) : m_jack("receiver-" + std::to_string(::getpid()))
{
    m_in = m_jack.addPort("in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    // Activation comes first, since JACK connects only the ports of active clients.
    if (m_jack.activate(&NoteReceiver::process, this))
        m_jack.connect(output, jack_port_name(m_in));
}

int NoteReceiver::process(std::uint32_t frames, void* self)
{
    auto& receiver = *static_cast<NoteReceiver*>(self);
    // A cycle that does not start one period after the last one came late or after a missed one: the sender may
    // have cleared and refilled its buffer by then, or not yet for a cycle run twice. Counted once connected (JACK 2
    // answers that from the cycle's graph, without a lock).
    const jack_nframes_t start = jack_last_frame_time(receiver.m_jack.handle());
    // With a period of 256 and a last start of 1024, 1280 is on the beat; 1536 (one missed) or
    // 1024 (run twice) is not. The first cycle has nothing to compare with.
    const bool offBeat = receiver.m_started && start != receiver.m_lastStart + frames;
    receiver.m_started = true;
    receiver.m_lastStart = start;
    const bool connected = jack_port_connected(receiver.m_in) > 0;
    void* buffer = jack_port_get_buffer(receiver.m_in, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    bool torn = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0) {
            torn = true;
            break;
        }
        Event copy;
        // An event too long for the copy is counted as lost whole, not cut short.
        if (event.size > sizeof copy.bytes) {
            receiver.m_lost.fetch_add(1);
            continue;
        }
        copy.size = static_cast<std::uint8_t>(event.size);
        std::copy(event.buffer, event.buffer + event.size, copy.bytes);
        if (!receiver.m_arrived.push(copy))
            receiver.m_lost.fetch_add(1);
    }
    // A count that changed during the loop means the buffer was rewritten while it was read.
    if (torn || jack_midi_get_event_count(buffer) != count || (connected && offBeat))
        receiver.m_late.fetch_add(1);
    return 0;
}

void NoteReceiver::collect()
{
    while (const auto event = m_arrived.pop())
        m_messages.emplace_back(event->bytes, event->bytes + event->size);
}

std::vector<NoteReceiver::Message> NoteReceiver::waitFor(std::size_t count)
{
    const auto end = std::chrono::steady_clock::now() + Patience;
    // On a timeout this returns whatever has come, so callers must compare the result.
    for (collect(); m_messages.size() < count && std::chrono::steady_clock::now() < end; collect())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return m_messages;
}

bool NoteReceiver::waitForMessage(const Message& message)
{
    const auto end = std::chrono::steady_clock::now() + Patience;
    // Searches everything kept since the last take(), so an earlier arrival also counts.
    for (collect(); std::chrono::steady_clock::now() < end; collect()) {
        if (std::find(m_messages.begin(), m_messages.end(), message) != m_messages.end())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::vector<NoteReceiver::Message> NoteReceiver::take()
{
    collect();
    return std::exchange(m_messages, {});
}

}  // namespace pad::test
