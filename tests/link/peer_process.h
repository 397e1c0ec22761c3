// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A peer program of the Link tests, run as a child with a pipe to its input and one from its output; the tests
// steer it by lines ("tempo 90") and read its reports ("joined", "bar N").

#include <sys/types.h>

#include <string>

namespace pad::test {

class PeerProcess {
public:
    // Runs PROGRAM with the tempo as its one argument; running() is false when it could not be started.
    PeerProcess(const char* program, double tempo);
    // Closes its input, which ends it; kills it if it has not ended within five seconds.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool running() const;
    void say(const std::string& line);
    // What it printed since the last call, without waiting; ended() is true once its output closed.
    std::string take();
    bool ended() const { return m_ended; }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_ended = false;
};

}  // namespace pad::test
