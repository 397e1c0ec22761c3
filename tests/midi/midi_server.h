#pragma once
// The JACK server the MIDI tests run against: the one named by JACK_DEFAULT_SERVER (the midi_server ctest fixture
// starts one), or, when that is unset, a private one started with tools/midi-server.sh for this test process and
// stopped after it.
// Held by one test process of the machine at a time: libjack 1.9.21 often fails to open a client (status 0x21)
// while clients open at the same moment on another server, so two test runs side by side would trip each other.

#include <string>

namespace pad::test {

class MidiServer {
public:
    MidiServer();
    ~MidiServer();
    MidiServer(const MidiServer&) = delete;
    MidiServer& operator=(const MidiServer&) = delete;

    // Empty when the server is there; otherwise why not (jackd missing is a reason to skip, see skip()).
    const std::string& problem() const { return m_problem; }
    bool skip() const { return m_skip; }

private:
    int m_lock = -1;
    std::string m_state;  // non-empty when the server is our own
    std::string m_problem;
    bool m_skip = false;
};

// A name of this process's own for a port and its client, so that tests sharing one server never meet.
std::string uniqueName(const std::string& stem);

}  // namespace pad::test
