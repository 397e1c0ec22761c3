// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI sender that writes each message at a chosen frame of its next JACK cycle, straight on libjack, and tells
// that frame on the server's frame clock: what a receiver does with the message can be judged on the same clock.
// Its process thread keeps only atomics.

#include <atomic>
#include <cstdint>
#include <string>

#include "tests/midi/test_jack_client.h"

namespace pad::test {

class CycleNoteSender {
public:
    // Opens a client on the server that JACK_DEFAULT_SERVER names, its output connected to "`client`:`port`";
    // problem() says why not.
    CycleNoteSender(const std::string& client, const std::string& port);

    const std::string& problem() const { return m_jack.problem(); }

    // Writes the three bytes at `offset` into the next cycle (clamped to its last frame) and returns the frame
    // they were written at on the server's clock, once written; -1 when no cycle came within two seconds.
    std::int64_t sendAt(std::uint32_t offset, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

private:
    static int process(std::uint32_t frames, void* self);

    jack_port_t* m_out = nullptr;
    // Set by sendAt, cleared by the process thread once written.
    std::atomic<std::uint32_t> m_message{0};
    std::atomic<std::uint32_t> m_offset{0};
    std::atomic<bool> m_pending{false};
    std::atomic<std::int64_t> m_sentAt{-1};
    TestJackClient m_jack;  // last: closed, and its process thread stopped, before the members above go
};

}  // namespace pad::test
