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
                                                 std::string& why)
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
    return 0;
}

}  // namespace pad
