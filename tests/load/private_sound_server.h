// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound server of the test's own (tools/sound-server.sh with a state folder of its own): a null sink as the
// default output, its monitor as the default input. This process and every program it starts afterwards talk to
// it, so the test may kill it, start it again or take its devices away without touching anyone else's.
#include <string>

namespace pad::test {

class PrivateSoundServer {
public:
    explicit PrivateSoundServer(std::string state);
    ~PrivateSoundServer();

    bool start() const;
    void stop() const;
    // kill -9: the server ends without a word to its clients (on PipeWire: its daemon and its pulse server).
    void kill() const;
    // SIGSTOP and SIGCONT: a server that hangs, and one that comes back.
    void signal(const char* name) const;
    // The socket that programs connect to.
    std::string socketPath() const { return m_state + "/pulse/native"; }
    // pactl against this server; true when it succeeded.
    bool pactl(const std::string& arguments) const;
    // Whether a record stream for a source of that name is refused (PulseAudio) rather than connected to the
    // default source, as PipeWire's pulse server does (0.3.65).
    bool refusesMissingSource(const std::string& name) const;

private:
    bool script(const std::string& action) const;
    std::string m_state;
};

}  // namespace pad::test
