// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program sends to a controller (the lights of its pads), on its way from the UI thread to the MIDI
// system's thread: a fixed ring of three-byte messages, and an eventfd that turns readable when a controller has
// connected to the output port, so that the UI can send it the pads' state.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/lockfree/spsc_queue.h"

namespace pad {

struct MidiMessage {
    std::array<std::uint8_t, 3> bytes{};
};

class MidiOutRing {
public:
    // Messages beyond this many, not yet taken by the MIDI system, are dropped and counted.
    static constexpr std::size_t capacity = 256;

    MidiOutRing();
    ~MidiOutRing();
    MidiOutRing(const MidiOutRing&) = delete;
    MidiOutRing& operator=(const MidiOutRing&) = delete;

    // UI thread: never blocks; false (and counted) when the ring is full.
    bool send(const MidiMessage& message);
    // MIDI system thread (JACK's process thread): no lock, no allocation.
    std::optional<MidiMessage> take() { return m_messages.pop(); }

    // Any thread but the process thread (JACK's notification thread): a controller connected to the output port.
    void markConnected();
    // Readable after markConnected until takeConnected.
    int connectedFd() const { return m_connectedFd; }
    // UI thread: true when a connection came since the last call.
    bool takeConnected();

    std::uint64_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    SpscQueue<MidiMessage, capacity> m_messages;
    std::atomic<std::uint64_t> m_dropped{0};
    int m_connectedFd;
};

}  // namespace pad
