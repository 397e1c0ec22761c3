// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/test_jack_client.h"

namespace pad::test {

// Wraps the libjack calls so that the first failure sticks. fail() records it, and addPort,
// activate and connect then return null or false without calling JACK. A failed open is recorded
// the same way, so none of the three hands a null client on. Callers can therefore run the steps
// one after another and look at problem() once at the end.
TestJackClient::TestJackClient(const std::string& name) : m_name(name)
{
    jack_status_t status{};
    m_client = jack_client_open(m_name.c_str(), JackNoStartServer, &status);
    if (!m_client)
        fail("JACK client did not open (status " + std::to_string(status) + ")");
}

TestJackClient::~TestJackClient()
{
    if (!m_client)
        return;
    // m_active is set only once jack_activate has succeeded, so a client whose activation failed
    // is closed without being deactivated.
    if (m_active)
        jack_deactivate(m_client);
    jack_client_close(m_client);
}

jack_port_t* TestJackClient::addPort(const char* name, const char* type, unsigned long flags)
{
    if (!m_problem.empty())
        return nullptr;
    jack_port_t* port = jack_port_register(m_client, name, type, flags, 0);
    if (!port)
        fail(std::string("port ") + name + " did not open");
    return port;
}

bool TestJackClient::activate(JackProcessCallback process, void* arg)
{
    if (!m_problem.empty())
        return false;
    if (jack_set_process_callback(m_client, process, arg) != 0 || jack_activate(m_client) != 0) {
        fail("did not activate");
        return false;
    }
    m_active = true;
    return true;
}

bool TestJackClient::connect(const std::string& source, const std::string& destination)
{
    if (!m_problem.empty())
        return false;
    if (jack_connect(m_client, source.c_str(), destination.c_str()) != 0) {
        fail("did not connect " + source + " to " + destination);
        return false;
    }
    return true;
}

void TestJackClient::fail(const std::string& what)
{
    if (m_problem.empty())
        m_problem = m_name + ": " + what;
}

}  // namespace pad::test
