// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/link/peer_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace pad::test {

PeerProcess::PeerProcess(const char* program, double tempo)
{
    int in[2];
    int out[2];
    if (pipe(in) != 0)
        return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // The child must drop its own copy of the write end, or its standard input would never
        // reach its end when the parent closes in[1].
        close(in[1]);
        close(out[0]);
        const std::string bpm = std::to_string(tempo);
        execl(program, program, bpm.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit ends the copy without running the parent's exit
        // handlers or flushing its stdio buffers a second time.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_input = in[1];
    m_output = out[0];
    // Lets take() return at once when the pipe is empty: read then gives -1, while 0 still means
    // that the write end has closed.
    fcntl(m_output, F_SETFL, O_NONBLOCK);
}

PeerProcess::~PeerProcess()
{
    if (m_input >= 0)
        close(m_input);
    if (m_pid > 0) {
        const auto by = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        // A child already reaped by running() gives -1 here, which ends the loop without a kill.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > by) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (m_output >= 0)
        close(m_output);
}

bool PeerProcess::running() const
{
    // The m_pid check matters: waitpid(-1) would reap any child of the test.
    return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0;
}

void PeerProcess::say(const std::string& line)
{
    (void)!write(m_input, line.data(), line.size());
}

std::string PeerProcess::take()
{
    std::string got;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(m_output, buffer, sizeof buffer)) > 0)
        got.append(buffer, static_cast<std::size_t>(n));
    if (n == 0)
        m_ended = true;
    return got;
}

}  // namespace pad::test
