// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI input port on the program's JACK client, straight on libjack rather than through RtMidi: RtMidi 5.0's
// JACK input unregisters its port while the client is still active, which now and then crashes libjack 1.9.21 in
// its notification thread (about one close in a hundred with a sender connected), and it builds a std::vector for
// every event in the realtime process thread. Here the process thread only hands each event's bytes on, and the
// port stays registered until its client closes.
//
// The output to a controller's lights is three parts, kept apart so that they can move to another client: the ring
// of outgoing messages (MidiOutRing, filled on the UI thread), the output port and the connections reported to it
// (portConnected), and the writing of the ring into the port's buffer (writeOutput, from process).

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/jack/jack_client.h"
#include "platform/midi/midi_out_ring.h"

namespace pad {

class JackMidiPort : public JackClient::Part {
public:
    // JACK process thread (realtime): must not lock, allocate, free, log or touch a file. `frame`: the event's
    // place in the cycle.
    using Receive = void (*)(const unsigned char* bytes, std::size_t size, std::uint32_t frame, void* context);

    // Caller's thread; waits for the server. Adds an input port `portName` to `client`, which owns the port and
    // outlives every use of it; nullptr with `why` when the server refuses it. With `out`, also an output port
    // "`portName` out" that sends what the ring holds (JACK names a port once per client, so it cannot share the
    // input's name); `out` is used until detach().
    static JackMidiPort* open(JackClient& client, const std::string& portName, Receive receive, void* context,
                              std::string& why, MidiOutRing* out = nullptr);

    // Not the process thread: no event is handed on, and the ring is not read, once this returns.
    void detach();

    // "client:port", as other JACK clients see it; "" for an output it does not have.
    std::string fullName() const;
    std::string outputFullName() const;

    void process(std::uint32_t frames) noexcept override;
    // Before the mix, so that a note-on can start its voice in the cycle that brings it.
    bool readsInput() const override { return true; }
    void portConnected(std::uint32_t a, std::uint32_t b, bool connect) noexcept override;
    void graphChanged() noexcept override;

private:
    JackMidiPort(JackClient& client, _jack_port* port, Receive receive, void* context);
    bool openOutput(const std::string& portName, MidiOutRing* out, std::string& why);
    // Notification thread: stops holding the ring back once the graph the cycles run on has the output connected.
    void releaseWhenConnected() noexcept;
    // Process thread: the ring's messages into the output port's buffer for this period.
    void writeOutput(std::uint32_t frames) noexcept;

    JackClient& m_client;
    _jack_port* m_port;
    Receive m_receive;
    std::atomic<void*> m_context;
    _jack_port* m_outPort = nullptr;
    std::atomic<MidiOutRing*> m_out{nullptr};
    // Process thread only: a message the last period's buffer had no room for.
    std::optional<MidiMessage> m_held;
    // A connection to the output was told and the graph the cycles run on does not have it yet: the server tells of a
    // connection before its graph has it, which on a loaded server takes several periods. Meanwhile the ring waits.
    std::atomic<bool> m_connecting{false};
};

}  // namespace pad
