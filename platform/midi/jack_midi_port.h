#pragma once
// A MIDI input port on a JACK client of its own, straight on libjack rather than through RtMidi: RtMidi 5.0's JACK
// input unregisters its port while the client is still active, which now and then crashes libjack 1.9.21 in its
// notification thread (about one close in a hundred with a sender connected), and it builds a std::vector for
// every event in the realtime process thread. Here the process thread only hands each event's bytes on, and the
// client is deactivated before it is closed.

#include <cstddef>
#include <memory>
#include <string>

struct _jack_client;
struct _jack_port;

namespace pad {

class JackMidiPort {
public:
    // JACK process thread (realtime): must not lock, allocate, free, log or touch a file.
    using Receive = void (*)(const unsigned char* bytes, std::size_t size, void* context);

    // Caller's thread. Opens a client `name` (JACK makes it unique, "name-01", when another has that name) with one
    // input port `name`, without starting a server; nullptr with `why` when none answers or the port fails.
    // Silences libjack's own error and information output for the rest of the process: it would otherwise print
    // here, and from its threads when the server goes away.
    static std::unique_ptr<JackMidiPort> open(const std::string& name, Receive receive, void* context,
                                              std::string& why);
    ~JackMidiPort();
    JackMidiPort(const JackMidiPort&) = delete;
    JackMidiPort& operator=(const JackMidiPort&) = delete;

    // "client:port", as other JACK clients see it.
    std::string fullName() const;

private:
    JackMidiPort(_jack_client* client, Receive receive, void* context);
    static int process(unsigned int frames, void* self);

    _jack_client* m_client;
    _jack_port* m_port = nullptr;
    Receive m_receive;
    void* m_context;
};

}  // namespace pad
