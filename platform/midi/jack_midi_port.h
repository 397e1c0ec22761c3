#pragma once
// A MIDI input port on a JACK client of its own, straight on libjack rather than through RtMidi: RtMidi 5.0's JACK
// input unregisters its port while the client is still active, which now and then crashes libjack 1.9.21 in its
// notification thread (about one close in a hundred with a sender connected), and it builds a std::vector for
// every event in the realtime process thread. Here the process thread only hands each event's bytes on, and the
// client is deactivated before it is closed.
//
// The output to a controller's lights is three parts, kept apart so that they can move to another client: the ring
// of outgoing messages (MidiOutRing, filled on the UI thread), the output port and its connection callback
// (registered in open), and the writing of the ring into the port's buffer (writeOutput, from process).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/midi/midi_out_ring.h"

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
    // here, and from its threads when the server goes away. With `out`, also an output port "`name` out" that
    // sends what the ring holds (JACK names a port once per client, so it cannot share the input's name); `out`
    // outlives the port.
    static std::unique_ptr<JackMidiPort> open(const std::string& name, Receive receive, void* context,
                                              std::string& why, MidiOutRing* out = nullptr);
    ~JackMidiPort();
    JackMidiPort(const JackMidiPort&) = delete;
    JackMidiPort& operator=(const JackMidiPort&) = delete;

    // "client:port", as other JACK clients see it; "" for an output it does not have.
    std::string fullName() const;
    std::string outputFullName() const;

private:
    JackMidiPort(_jack_client* client, Receive receive, void* context);
    bool openOutput(const std::string& name, MidiOutRing* out, std::string& why);
    static int process(unsigned int frames, void* self);
    // Process thread: the ring's messages into the output port's buffer for this period.
    void writeOutput(unsigned int frames);
    // JACK's notification thread: any two ports connected or disconnected.
    static void connected(unsigned int a, unsigned int b, int connect, void* self);

    _jack_client* m_client;
    _jack_port* m_port = nullptr;
    Receive m_receive;
    void* m_context;
    _jack_port* m_outPort = nullptr;
    MidiOutRing* m_out = nullptr;
    // Process thread only: a message the last period's buffer had no room for.
    std::optional<MidiMessage> m_held;
};

}  // namespace pad
