// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JACK server the MIDI tests run against: the one named by JACK_DEFAULT_SERVER (the midi_server ctest fixture
// starts one and names it to the MIDI tests alone, so that programs of other tests do not play to JACK), else the
// one named by PAD_JACK_SERVER, else a private one started with tools/midi-server.sh for this test process and
// stopped after it. While it is alive JACK_DEFAULT_SERVER names the server, for this process and the programs it
// starts.
// Held by one test process of the machine at a time: libjack 1.9.21 often fails to open a client (status 0x21)
// while clients open at the same moment on another server, so two test runs side by side would trip each other.
// A holder that keeps it for more than 30 s is no test: the test then goes on beside it.

#include <string>

namespace pad::test {

class MidiServer {
public:
    // A period in frames asks for a private server at that period; 0 takes the shared one where there is one.
    explicit MidiServer(int period = 0);
    ~MidiServer();
    MidiServer(const MidiServer&) = delete;
    MidiServer& operator=(const MidiServer&) = delete;

    // Empty when the server is there; otherwise why not (jackd missing is a reason to skip, see skip()).
    const std::string& problem() const { return m_problem; }
    bool skip() const { return m_skip; }
    // The private server's process (0 for a shared one), for tests that stop or kill it.
    int serverPid() const { return m_pid; }

private:
    int m_lock = -1;
    std::string m_state;   // non-empty when the server is our own
    bool m_named = false;  // JACK_DEFAULT_SERVER set here from PAD_JACK_SERVER
    int m_pid = 0;
    std::string m_problem;
    bool m_skip = false;
};

// A name of this process's own for a port and its client, so that tests sharing one server never meet.
std::string uniqueName(const std::string& stem);

}  // namespace pad::test
