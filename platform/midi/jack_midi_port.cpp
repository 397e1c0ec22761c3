#include "platform/midi/jack_midi_port.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace pad {
namespace {

void quietJack(const char*) {}

}  // namespace

std::unique_ptr<JackMidiPort> JackMidiPort::open(const std::string& name, Receive receive, void* context,
                                                 std::string& why, MidiOutRing* out)
{
    jack_set_error_function(&quietJack);
    jack_set_info_function(&quietJack);
    // A server that answers may still fail an open made while other clients open, on it or on another server
    // (libjack 1.9.21 says JackServerError then, as when a desktop session starts its programs at once); such an
    // open is tried again. No server at all (JackServerFailed) is answered at once.
    jack_client_t* client = nullptr;
    for (int attempt = 0; attempt < 10 && !client; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        jack_status_t status{};
        client = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (!client && (status & JackServerFailed)) {
            why = "no JACK server runs";
            return nullptr;
        }
    }
    if (!client) {
        why = "the JACK server did not open a client";
        return nullptr;
    }
    std::unique_ptr<JackMidiPort> port(new JackMidiPort(client, receive, context));
    port->m_port = jack_port_register(client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port->m_port) {
        why = "the JACK server gave no MIDI input port";
        return nullptr;
    }
    if (out && !port->openOutput(name, out, why))
        return nullptr;
    if (jack_set_process_callback(client, &JackMidiPort::process, port.get()) != 0 || jack_activate(client) != 0) {
        why = "the JACK server did not take the MIDI client";
        return nullptr;
    }
    return port;
}

JackMidiPort::JackMidiPort(_jack_client* client, Receive receive, void* context)
    : m_client(client), m_receive(receive), m_context(context)
{
}

JackMidiPort::~JackMidiPort()
{
    // Deactivated first: the process thread has stopped and every connection is gone before the port goes with
    // the client.
    jack_deactivate(m_client);
    jack_client_close(m_client);
}

std::string JackMidiPort::fullName() const
{
    return m_port ? jack_port_name(m_port) : "";
}

std::string JackMidiPort::outputFullName() const
{
    return m_outPort ? jack_port_name(m_outPort) : "";
}

bool JackMidiPort::openOutput(const std::string& name, MidiOutRing* out, std::string& why)
{
    m_outPort = jack_port_register(m_client, (name + " out").c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!m_outPort) {
        why = "the JACK server gave no MIDI output port";
        return false;
    }
    m_out = out;
    if (jack_set_port_connect_callback(m_client, &JackMidiPort::connected, this) != 0) {
        why = "the JACK server does not report connections";
        return false;
    }
    return true;
}

void JackMidiPort::connected(unsigned int a, unsigned int b, int connect, void* self)
{
    auto& port = *static_cast<JackMidiPort*>(self);
    if (!connect || !port.m_out)
        return;
    const jack_port_t* output = port.m_outPort;
    if (jack_port_by_id(port.m_client, a) == output || jack_port_by_id(port.m_client, b) == output)
        port.m_out->markConnected();
}

void JackMidiPort::writeOutput(unsigned int frames)
{
    void* buffer = jack_port_get_buffer(m_outPort, frames);
    jack_midi_clear_buffer(buffer);
    // All at the period's first frame, in the order they were sent; what does not fit waits for the next period.
    while (true) {
        if (!m_held)
            m_held = m_out->take();
        if (!m_held)
            return;
        if (jack_midi_event_write(buffer, 0, m_held->bytes.data(), m_held->bytes.size()) != 0)
            return;
        m_held.reset();
    }
}

int JackMidiPort::process(unsigned int frames, void* self)
{
    auto& port = *static_cast<JackMidiPort*>(self);
    void* buffer = jack_port_get_buffer(port.m_port, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) == 0)
            port.m_receive(event.buffer, event.size, port.m_context);
    }
    if (port.m_outPort)
        port.writeOutput(frames);
    return 0;
}

}  // namespace pad
