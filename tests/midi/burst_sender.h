// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A second MIDI client written on libjack itself, for what RtMidi's sender cannot promise: it puts a whole list of
// messages into the graph, as many per cycle as the port's buffer takes and the rest in the next cycles, and says
// when every one has gone. (RtMidi's sender writes all it holds into the next cycle, with no room for more than
// the port's buffer takes.)

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "tests/midi/test_jack_client.h"

namespace pad::test {

class BurstSender {
public:
    // Connects its output to "`client`:`port`"; problem() says why not.
    BurstSender(const std::string& client, const std::string& port);

    const std::string& problem() const { return m_jack.problem(); }
    // Sends three-byte messages; call once, then wait for sent() to reach their number.
    void send(std::vector<std::array<unsigned char, 3>> messages);
    std::size_t sent() const { return m_sent.load(std::memory_order_acquire); }

private:
    static int process(jack_nframes_t frames, void* self);

    jack_port_t* m_port = nullptr;
    std::vector<std::array<unsigned char, 3>> m_messages;
    std::atomic<std::size_t> m_ready{0};  // how many of m_messages the process thread may read
    std::atomic<std::size_t> m_sent{0};
    TestJackClient m_jack;  // last: closed, and its process thread stopped, before the members above go
};

}  // namespace pad::test
