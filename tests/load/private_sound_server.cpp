// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/load/private_sound_server.h"

#include <sys/wait.h>

#include <cstdlib>

namespace pad::test {

PrivateSoundServer::PrivateSoundServer(std::string state) : m_state(std::move(state))
{
    ::setenv("XDG_RUNTIME_DIR", m_state.c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + m_state + "/pulse/native").c_str(), 1);
}

PrivateSoundServer::~PrivateSoundServer()
{
    stop();
}

bool PrivateSoundServer::script(const std::string& action) const
{
    const std::string command = "PAD_SOUND_STATE='" + m_state + "' bash '" PAD_SOURCE_DIR "/tools/sound-server.sh' " +
                                action + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool PrivateSoundServer::start() const
{
    return script("start");
}
void PrivateSoundServer::stop() const
{
    script("stop");
}

void PrivateSoundServer::kill() const
{
    signal("KILL");
}

// On PipeWire the server is its daemon too (daemon.pid), which the program's own stream talks to.
void PrivateSoundServer::signal(const char* name) const
{
    std::system(("kill -" + std::string(name) + " $(cat '" + m_state + "/server.pid' '" + m_state +
                 "/daemon.pid' 2>/dev/null) 2>/dev/null")
                    .c_str());
}

bool PrivateSoundServer::pactl(const std::string& arguments) const
{
    return std::system(("pactl " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool PrivateSoundServer::refusesMissingSource(const std::string& name) const
{
    // A refused stream ends parec at once; one that connects reads until timeout stops it (status 124).
    const int status = std::system(("timeout 3 parec --latency-msec=20 -d '" + name + "' >/dev/null 2>&1").c_str());
    // Status 1 from parec counts as refused; 0, 124 and a shell ended by a signal do not.
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 124;
}

}  // namespace pad::test
