// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A JACK client of the test's own with two audio inputs, connected to another client's outputs: what it hears is
// what a mixing desk or a recorder on the same server would get. Its process thread keeps only atomics.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/midi/test_jack_client.h"

namespace pad::test {

class JackListener {
public:
    // Opens a client on the server that JACK_DEFAULT_SERVER names; problem() says why not.
    JackListener();

    const std::string& problem() const { return m_jack.problem(); }

    // The server's ports whose full names match the regular expression (jack_get_ports), e.g. "^Pad Sampler:".
    std::vector<std::string> ports(const std::string& pattern) const;
    // What a port is connected to, in the server's order.
    std::vector<std::string> connections(const std::string& port) const;
    // This client's input 0 (left) or 1 (right), "client:port".
    std::string input(int index) const;
    // Connects two output ports ("client:port") to this client's inputs, left and right; false when JACK refuses.
    bool listenTo(const std::string& left, const std::string& right);

    // The loudest sample heard since the last call (or since open), on either input.
    float takeLoudest();
    // From now on, notes the server's frame (its clock) of the first sample louder than `level`, on either input.
    void watchOnset(float level);
    // That frame once heard, else -1.
    std::int64_t onsetFrame() const { return m_onset.load(); }

    // Frames heard so far, and the server's period as it was in the last cycle.
    std::uint64_t framesHeard() const { return m_frames.load(); }
    int lastPeriod() const { return m_period.load(); }
    // Asks the server for another period (what jack_bufsize does); false when it refuses.
    bool setPeriod(int frames);

private:
    static int process(std::uint32_t frames, void* self);

    jack_port_t* m_in[2] = {nullptr, nullptr};
    std::atomic<float> m_loudest{0.0f};
    std::atomic<std::uint64_t> m_frames{0};
    std::atomic<int> m_period{0};
    std::atomic<float> m_onsetLevel{-1.0f};  // below 0: not watching
    std::atomic<std::int64_t> m_onset{-1};
    TestJackClient m_jack;  // last: closed, and its process thread stopped, before the members above go
};

}  // namespace pad::test
