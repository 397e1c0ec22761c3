// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The opening and closing that every JACK client of the tests' own shares: opened on the server that
// JACK_DEFAULT_SERVER names, never starting one, and deactivated and closed when it goes. Its owner declares it as
// its last member, so that the process callback has stopped before any member it reads is destroyed.

#include <jack/jack.h>

#include <string>

namespace pad::test {

class TestJackClient {
public:
    // Opens the client `name`, which also starts each problem().
    explicit TestJackClient(const std::string& name);
    ~TestJackClient();
    TestJackClient(const TestJackClient&) = delete;
    TestJackClient& operator=(const TestJackClient&) = delete;

    // Null when the client did not open.
    jack_client_t* handle() const { return m_client; }
    // Empty while all went well, else what failed first.
    const std::string& problem() const { return m_problem; }

    // Registers a port (JACK_DEFAULT_MIDI_TYPE or JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput or JackPortIsOutput);
    // null, and a problem, when that or anything before it failed.
    jack_port_t* addPort(const char* name, const char* type, unsigned long flags);
    // Sets the process callback and activates, once the ports are in; false, and a problem, when either fails.
    bool activate(JackProcessCallback process, void* arg);
    // Connects two ports by their full names ("client:port"); false, and a problem, when JACK refuses.
    bool connect(const std::string& source, const std::string& destination);

private:
    void fail(const std::string& what);

    jack_client_t* m_client = nullptr;
    bool m_active = false;
    std::string m_name;
    std::string m_problem;
};

}  // namespace pad::test
