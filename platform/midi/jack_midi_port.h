#pragma once
// A MIDI input port on the program's JACK client, straight on libjack rather than through RtMidi: RtMidi 5.0's
// JACK input unregisters its port while the client is still active, which now and then crashes libjack 1.9.21 in
// its notification thread (about one close in a hundred with a sender connected), and it builds a std::vector for
// every event in the realtime process thread. Here the process thread only hands each event's bytes on, and the
// port stays registered until its client closes.

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/jack/jack_client.h"

namespace pad {

class JackMidiPort : public JackClient::Part {
public:
    // JACK process thread (realtime): must not lock, allocate, free, log or touch a file.
    using Receive = void (*)(const unsigned char* bytes, std::size_t size, void* context);

    // Caller's thread; waits for the server. Adds an input port `portName` to `client`, which owns the port and
    // outlives every use of it; nullptr with `why` when the server refuses it.
    static JackMidiPort* open(JackClient& client, const std::string& portName, Receive receive, void* context,
                              std::string& why);

    // Not the process thread: no event is handed on once this returns.
    void detach();

    // "client:port", as other JACK clients see it.
    std::string fullName() const;

    void process(std::uint32_t frames) noexcept override;

private:
    JackMidiPort(JackClient& client, _jack_port* port, Receive receive, void* context);

    JackClient& m_client;
    _jack_port* m_port;
    Receive m_receive;
    std::atomic<void*> m_context;
};

}  // namespace pad
