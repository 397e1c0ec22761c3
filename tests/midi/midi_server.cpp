/*
 * Provides a JACK server for one test at a time and points JACK_DEFAULT_SERVER at it. With period
 * 0 the constructor prefers a server named in the environment; otherwise, or for a given period,
 * it starts one through the script, with its state in a temporary folder. The destructor undoes
 * just what the constructor set up.
 */
#include "tests/midi/midi_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pad::test {

MidiServer::MidiServer(int period)
{
    // Released by the kernel should the test crash.
    m_lock = ::open("/tmp/padsampler-midi-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_EX);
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
    // Set before the start, so that the destructor runs the stop script and removes the folder
    // even after a failed start.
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
