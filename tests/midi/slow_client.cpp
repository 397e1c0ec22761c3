// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/slow_client.h"

#include <jack/jack.h>
#include <unistd.h>

namespace pad::test {

SlowClient::SlowClient()
{
    const std::string name = "slow-" + std::to_string(::getpid());
    jack_status_t status{};
    m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (!m_client) {
        m_problem = "no JACK server for the slow client (status " + std::to_string(status) + ")";
        return;
    }
    // Three periods: well past the period however the machine is loaded, and far short of the client timeout.
    m_sleepMicroseconds = static_cast<std::uint32_t>(3ull * 1000000 * jack_get_buffer_size(m_client) /
                                                     jack_get_sample_rate(m_client));
    if (jack_set_process_callback(m_client, &SlowClient::process, this) != 0 || jack_activate(m_client) != 0)
        m_problem = "the slow client did not activate";
}

SlowClient::~SlowClient()
{
    if (m_client) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
}

int SlowClient::process(std::uint32_t, void* self)
{
    auto& client = *static_cast<SlowClient*>(self);
    client.m_cycles.fetch_add(1);
    ::usleep(client.m_sleepMicroseconds);
    return 0;
}

}  // namespace pad::test
