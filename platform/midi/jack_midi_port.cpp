#include "platform/midi/jack_midi_port.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdint>
#include <memory>

namespace pad {

JackMidiPort* JackMidiPort::open(JackClient& client, const std::string& portName, Receive receive, void* context,
                                 std::string& why)
{
    jack_port_t* port =
        jack_port_register(client.handle(), portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port) {
        why = "the JACK server gave no MIDI input port";
        return nullptr;
    }
    std::unique_ptr<JackMidiPort> part(new JackMidiPort(client, port, receive, context));
    JackMidiPort* added = part.get();
    if (!client.add(std::move(part))) {
        why = "the JACK client has no room for a MIDI input";
        return nullptr;
    }
    return added;
}

JackMidiPort::JackMidiPort(JackClient& client, _jack_port* port, Receive receive, void* context)
    : m_client(client), m_port(port), m_receive(receive), m_context(context)
{
}

void JackMidiPort::detach()
{
    m_context.store(nullptr);
    m_client.waitForCycle();
}

std::string JackMidiPort::fullName() const
{
    return jack_port_name(m_port);
}

void JackMidiPort::process(std::uint32_t frames) noexcept
{
    void* context = m_context.load();
    if (!context)
        return;
    void* buffer = jack_port_get_buffer(m_port, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) == 0)
            m_receive(event.buffer, event.size, context);
    }
}

}  // namespace pad
