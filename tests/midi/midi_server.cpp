// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/midi_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace pad::test {

MidiServer::MidiServer(int period)
{
    // Released by the kernel should the test crash. A holder that keeps it for longer than a test takes (another
    // run's benchmark, a server kept running by hand) opened its clients long ago, which is what trips libjack:
    // past that wait the test goes on beside it rather than run into its timeout.
    m_lock = ::open("/tmp/padsampler-midi-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_lock >= 0) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                std::fprintf(stderr, "the MIDI tests' lock was held elsewhere for 30 s: going on beside its holder\n");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (period == 0 && std::getenv("JACK_DEFAULT_SERVER"))
        return;
    if (const char* shared = std::getenv("PAD_JACK_SERVER"); period == 0 && shared && *shared) {
        ::setenv("JACK_DEFAULT_SERVER", shared, 1);
        m_named = true;
        return;
    }
    if (std::system("command -v jackd >/dev/null 2>&1") != 0) {
        m_problem = "jackd is not installed (Debian package jackd2)";
        m_skip = true;
        return;
    }
    char folder[] = "/tmp/pad-midi-test.XXXXXX";
    if (!::mkdtemp(folder)) {
        m_problem = "no folder for the JACK server's state";
        return;
    }
    m_state = folder;
    const std::string command = "PAD_MIDI_STATE='" + m_state +
                                "' PAD_JACK_PERIOD=" + std::to_string(period > 0 ? period : 256) +
                                " bash '" PAD_SOURCE_DIR "/tools/midi-server.sh' start";
    if (std::system(command.c_str()) != 0) {
        m_problem = "tools/midi-server.sh did not start a JACK server";
        return;
    }
    std::string name;
    std::ifstream(m_state + "/server.name") >> name;
    ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    std::ifstream(m_state + "/server.pid") >> m_pid;
}

MidiServer::~MidiServer()
{
    if (!m_state.empty()) {
        const std::string command = "PAD_MIDI_STATE='" + m_state +
                                    "' bash '" PAD_SOURCE_DIR "/tools/midi-server.sh' stop >/dev/null 2>&1";
        std::system(command.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(m_state, ignored);
        ::unsetenv("JACK_DEFAULT_SERVER");
    }
    // Otherwise the next MidiServer in this process would take the variable for one set from
    // outside and return early.
    if (m_named)
        ::unsetenv("JACK_DEFAULT_SERVER");
    // Closed last: a waiting test process gets the lock only once this server has been told to
    // stop.
    if (m_lock >= 0)
        ::close(m_lock);
}

std::string uniqueName(const std::string& stem)
{
    // The same stem gives the same name throughout a process, while test processes running side by
    // side get different ones.
    return stem + "-" + std::to_string(::getpid());
}

}  // namespace pad::test
