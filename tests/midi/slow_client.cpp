// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/slow_client.h"

#include <unistd.h>

namespace pad::test {

SlowClient::SlowClient() : m_jack("slow-" + std::to_string(::getpid()))
{
    if (jack_client_t* client = m_jack.handle()) {
        // Three periods: well past the period however the machine is loaded, and far short of the client timeout.
        m_sleepMicroseconds = static_cast<std::uint32_t>(3ull * 1000000 * jack_get_buffer_size(client) /
                                                         jack_get_sample_rate(client));
    }
    m_jack.activate(&SlowClient::process, this);
}

int SlowClient::process(std::uint32_t, void* self)
{
    auto& client = *static_cast<SlowClient*>(self);
    client.m_cycles.fetch_add(1);
    ::usleep(client.m_sleepMicroseconds);
    return 0;
}

}  // namespace pad::test
