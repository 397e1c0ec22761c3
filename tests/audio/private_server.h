// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound server of the test's own (tools/sound-server.sh with its own state folder), which this process and the
// programs it starts talk to: the test may kill it or change its sinks without touching anyone else's.
#include <cstdlib>
#include <string>

namespace pad::test {

class PrivateServer {
public:
    // sinkRate: the null sink's rate, as a card's own would be.
    explicit PrivateServer(std::string state, int sinkRate = 44100) : m_state(std::move(state)), m_rate(sinkRate)
    {
        ::setenv("XDG_RUNTIME_DIR", m_state.c_str(), 1);
        ::setenv("PULSE_SERVER", ("unix:" + m_state + "/pulse/native").c_str(), 1);
    }
    ~PrivateServer() { run("stop"); }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // For the next start: a server that comes back with its card at another rate.
    void setSinkRate(int rate) { m_rate = rate; }
    bool run(const std::string& action) const
    {
        const std::string command = "PAD_SINK_RATE=" + std::to_string(m_rate) + " PAD_SOUND_STATE='" + m_state +
                                    "' bash '" PAD_SOURCE_DIR "/tools/sound-server.sh' " + action + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    void kill() const { signal("KILL"); }
    // SIGSTOP, SIGCONT: a server that hangs, and comes back. On PipeWire the server is its daemon too (daemon.pid),
    // which a native stream talks to, and its pulse server (server.pid).
    void signal(const char* name) const
    {
        std::system(("kill -" + std::string(name) + " $(cat '" + m_state + "/server.pid' '" + m_state +
                     "/daemon.pid' 2>/dev/null) 2>/dev/null")
                        .c_str());
    }
    // The stack this run's servers are (PAD_SOUND_STACK).
    static bool onPipeWire()
    {
        const char* stack = std::getenv("PAD_SOUND_STACK");
        return stack && std::string(stack) == "pipewire";
    }
    // What the default output's describe() starts with on this stack: the native node on PipeWire.
    static const char* defaultOutputWord() { return onPipeWire() ? "pipewire output" : "pulseaudio output"; }
    bool pactl(const std::string& arguments) const
    {
        return std::system(("pactl " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }

private:
    std::string m_state;
    int m_rate;
};

}  // namespace pad::test
