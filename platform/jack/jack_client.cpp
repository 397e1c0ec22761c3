// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jack/jack_client.h"

#include <jack/jack.h>

#include <chrono>
#include <thread>

namespace pad {
namespace {

void quietJack(const char*) {}

}  // namespace

struct JackClient::Callbacks {
    static int process(jack_nframes_t frames, void* self)
    {
        auto& client = *static_cast<JackClient*>(self);
        client.m_inCycle.store(1);
        for (const bool input : {true, false}) {
            for (auto& slot : client.m_running) {
                Part* part = slot.load();
                if (part && part->readsInput() == input)
                    part->process(frames);
            }
        }
        client.m_inCycle.store(0);
        return 0;
    }
    static void portConnect(jack_port_id_t a, jack_port_id_t b, int connect, void* self)
    {
        auto& client = *static_cast<JackClient*>(self);
        client.m_inNotice.store(1);
        for (auto& slot : client.m_running) {
            if (Part* part = slot.load())
                part->portConnected(a, b, connect != 0);
        }
        client.m_inNotice.store(0);
    }
    static int graphOrder(void* self)
    {
        auto& client = *static_cast<JackClient*>(self);
        client.m_inNotice.store(1);
        for (auto& slot : client.m_running) {
            if (Part* part = slot.load())
                part->graphChanged();
        }
        client.m_inNotice.store(0);
        return 0;
    }
    static int bufferSize(jack_nframes_t frames, void* self)
    {
        static_cast<JackClient*>(self)->m_bufferSize.store(static_cast<int>(frames));
        return 0;
    }
    static void shutDown(jack_status_t, const char*, void* self)
    {
        auto& client = *static_cast<JackClient*>(self);
        client.m_lost.store(true);
    }
};

std::unique_ptr<JackClient> JackClient::open(const std::string& name, std::string& why)
{
    jack_set_error_function(&quietJack);
    jack_set_info_function(&quietJack);
    // A server that answers may still fail an open made while other clients open, on it or on another server
    // (libjack 1.9.21 says JackServerError then, as when a desktop session starts its programs at once); such an
    // open is tried again. No server at all (JackServerFailed) is answered at once.
    jack_client_t* handle = nullptr;
    for (int attempt = 0; attempt < 10 && !handle; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        jack_status_t status{};
        handle = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (!handle && (status & JackServerFailed)) {
            why = "no JACK server runs";
            return nullptr;
        }
    }
    if (!handle) {
        why = "the JACK server did not open a client";
        return nullptr;
    }
    std::unique_ptr<JackClient> client(new JackClient(handle));
    client->m_sampleRate = static_cast<int>(jack_get_sample_rate(handle));
    client->m_bufferSize = static_cast<int>(jack_get_buffer_size(handle));
    jack_on_info_shutdown(handle, &Callbacks::shutDown, client.get());
    if (jack_set_process_callback(handle, &Callbacks::process, client.get()) != 0 ||
        jack_set_buffer_size_callback(handle, &Callbacks::bufferSize, client.get()) != 0 ||
        jack_set_port_connect_callback(handle, &Callbacks::portConnect, client.get()) != 0 ||
        jack_set_graph_order_callback(handle, &Callbacks::graphOrder, client.get()) != 0 ||
        jack_activate(handle) != 0) {
        why = "the JACK server did not take the client";
        return nullptr;
    }
    return client;
}

JackClient::JackClient(_jack_client* client) : m_client(client) {}

JackClient::~JackClient()
{
    jack_deactivate(m_client);
    jack_client_close(m_client);
}

std::string JackClient::name() const
{
    return jack_get_client_name(m_client);
}

bool JackClient::add(std::unique_ptr<Part> part)
{
    std::lock_guard lock(m_adding);
    for (std::size_t i = 0; i < MaxParts; ++i) {
        if (!m_parts[i]) {
            m_parts[i] = std::move(part);
            m_running[i].store(m_parts[i].get());
            return true;
        }
    }
    return false;
}

void JackClient::waitForCycle() const
{
    // Sequentially consistent on both sides: a cycle that saw the old pointer set m_inCycle before it looked, so
    // this sees it set until that cycle has ended. A cycle only runs our own code, so it always ends, even when the
    // server is stuck or gone. The same holds for a connection notice.
    while (m_inCycle.load() != 0 || m_inNotice.load() != 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace pad
