// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A JACK client whose every cycle takes longer than the period, as a busy plugin host's would on a loaded machine.
// While it runs, a cycle's graph seldom finishes by the next period, and the server takes a change (a connection
// made meanwhile) only once one has, or at its client timeout: a window of several periods in which a connection has
// been told and carries nothing yet. Sleeping in the process callback is the point of it.

#include <atomic>
#include <cstdint>
#include <string>

#include "tests/midi/test_jack_client.h"

namespace pad::test {

class SlowClient {
public:
    // Opens and activates a client on the server that JACK_DEFAULT_SERVER names; problem() says why not.
    SlowClient();

    const std::string& problem() const { return m_jack.problem(); }
    // Cycles it has run so far.
    std::uint64_t cycles() const { return m_cycles.load(); }

private:
    static int process(std::uint32_t frames, void* self);

    std::uint32_t m_sleepMicroseconds = 0;
    std::atomic<std::uint64_t> m_cycles{0};
    TestJackClient m_jack;  // last: closed, and its process thread stopped, before the members above go
};

}  // namespace pad::test
