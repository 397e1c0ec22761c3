// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A controller's side of the program's output: a second JACK client whose input port is connected to a port that
// another client has opened, keeping every message that arrives.
//
// Straight on libjack, not RtMidi: RtMidi's JACK input ignores a failed jack_midi_event_get and hands on the event
// before it again, and its callback here would lock and allocate in the process thread. A receiver that is late in
// its cycle reads the sender's buffer while the sender's next cycle clears and refills it (JACK passes a single
// connection's buffer as it is), so every read after the clear fails: RtMidi then repeats one message in place of
// the rest. Here the process thread only copies each message into a fixed ring, checks every read, and counts a
// cycle whose buffer changed under it or that came off the beat, so that a late receiver shows as such and never as
// a repeated message.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lockfree/spsc_queue.h"
#include "tests/midi/test_jack_client.h"

namespace pad::test {

class NoteReceiver {
public:
    using Message = std::vector<unsigned char>;

    // Connects "`output`" (client:port) to a fresh input port of its own; problem() says why not.
    explicit NoteReceiver(const std::string& output);

    const std::string& problem() const { return m_jack.problem(); }
    // One test thread only. Waits until at least `count` messages have come, or a generous limit against a hang
    // has passed; returns all.
    std::vector<Message> waitFor(std::size_t count);
    // Waits until this message has come, or the same limit has passed.
    bool waitForMessage(const Message& message);
    // Every message so far, and forgets them.
    std::vector<Message> take();
    // Cycles, since the connection, in which this client was so late that the sender's buffer changed while it
    // was read, or that did not follow the one before by one period (late, missed or run twice): what came in them
    // may be incomplete or repeated, as JACK promises nothing to a client that misses its cycle.
    std::uint64_t lateCycles() const { return m_late.load(); }
    // Messages longer than three bytes, or beyond the ring's room, that were not kept.
    std::uint64_t lost() const { return m_lost.load(); }

private:
    struct Event {
        std::uint8_t size = 0;
        std::uint8_t bytes[3] = {0, 0, 0};
    };
    static int process(std::uint32_t frames, void* self);
    // Moves what the process thread queued into m_messages.
    void collect();

    jack_port_t* m_in = nullptr;
    SpscQueue<Event, 4096> m_arrived;
    std::atomic<std::uint64_t> m_late{0};
    // Process thread only: the frame time at which its last cycle started.
    std::uint32_t m_lastStart = 0;
    bool m_started = false;
    std::atomic<std::uint64_t> m_lost{0};
    std::vector<Message> m_messages;
    TestJackClient m_jack;  // last: closed, and its process thread stopped, before the members above go
};

}  // namespace pad::test
