// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/jack_midi_port.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdint>
#include <memory>

namespace pad {

JackMidiPort* JackMidiPort::open(JackClient& client, const std::string& portName, Receive receive, void* context,
                                 std::string& why, MidiOutRing* out)
{
    jack_port_t* port = jack_port_register(client.handle(), portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput,
                                           0);
    if (!port) {
        why = "the JACK server gave no MIDI input port";
        return nullptr;
    }
    std::unique_ptr<JackMidiPort> part(new JackMidiPort(client, port, receive, context));
    if (out && !part->openOutput(portName, out, why))
        return nullptr;
    // Read before the move, which leaves part empty; from add() on, the client owns the object and
    // the caller only borrows it.
    JackMidiPort* added = part.get();
    if (!client.add(std::move(part))) {
        why = "the JACK client has no room for a MIDI input";
        return nullptr;
    }
    return added;
}

JackMidiPort::JackMidiPort(JackClient& client, _jack_port* port, Receive receive, void* context)
    : m_client(client),
      m_port(port),
      m_receive(receive),
      m_context(context)
{
}

bool JackMidiPort::openOutput(const std::string& portName, MidiOutRing* out, std::string& why)
{
    m_outPort = jack_port_register(m_client.handle(), (portName + " out").c_str(), JACK_DEFAULT_MIDI_TYPE,
                                   JackPortIsOutput, 0);
    if (!m_outPort) {
        why = "the JACK server gave no MIDI output port";
        return false;
    }
    // Stored after m_outPort is set, so whoever sees a ring here also finds the port it belongs
    // to.
    m_out.store(out);
    return true;
}

void JackMidiPort::detach()
{
    // Both pointers are cleared before the wait: a running cycle may already have loaded the old
    // ones, and waiting first would let a later cycle load them again.
    m_context.store(nullptr);
    m_out.store(nullptr);
    m_client.waitForCycle();
}

std::string JackMidiPort::fullName() const
{
    return jack_port_name(m_port);
}

std::string JackMidiPort::outputFullName() const
{
    return m_outPort ? jack_port_name(m_outPort) : "";
}

void JackMidiPort::portConnected(std::uint32_t a, std::uint32_t b, bool connect) noexcept
{
    MidiOutRing* out = m_out.load();
    if (!out)
        return;
    const jack_port_t* output = m_outPort;
    if (jack_port_by_id(m_client.handle(), a) != output && jack_port_by_id(m_client.handle(), b) != output)
        return;
    if (!connect) {
        // A connection undone before it took effect holds nothing back any more.
        m_connecting.store(false);
        return;
    }
    // Before the UI hears of it, so that what it sends in answer waits for the connection.
    m_connecting.store(true);
    out->markConnected();
    // The graph may have it already, when the server's notice of its change came first.
    releaseWhenConnected();
}

void JackMidiPort::graphChanged() noexcept
{
    if (m_connecting.load())
        releaseWhenConnected();
}

void JackMidiPort::releaseWhenConnected() noexcept
{
    // Asked here rather than in the process thread: PipeWire's libjack takes a lock to answer. JACK 2's reads the
    // graph the cycles run on, after waiting out a change under way for about a period.
    if (jack_port_connected(m_outPort) > 0)
        m_connecting.store(false);
}

void JackMidiPort::writeOutput(std::uint32_t frames) noexcept
{
    void* buffer = jack_port_get_buffer(m_outPort, frames);
    // Cleared in every cycle, also once detached, as JACK asks of an output port's buffer.
    jack_midi_clear_buffer(buffer);
    MidiOutRing* out = m_out.load();
    if (!out)
        return;
    // A connection told but not yet in the graph: what is written now would go nowhere. With none told, the
    // messages go out into nothing, as on a port that nobody listens to.
    if (m_connecting.load())
        return;
    // All at the period's first frame, in the order they were sent; what does not fit waits for the next period.
    while (true) {
        if (!m_held)
            m_held = out->take();
        if (!m_held)
            return;
        if (jack_midi_event_write(buffer, 0, m_held->bytes.data(), m_held->bytes.size()) != 0)
            return;
        m_held.reset();
    }
}

void JackMidiPort::process(std::uint32_t frames) noexcept
{
    if (m_outPort)
        writeOutput(frames);
    void* context = m_context.load();
    if (!context)
        return;
    void* buffer = jack_port_get_buffer(m_port, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) == 0)
            m_receive(event.buffer, event.size, event.time, context);
    }
}

}  // namespace pad
