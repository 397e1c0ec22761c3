// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One MIDI input port that any controller or program can connect to. Note-ons arrive on a thread of the MIDI
// system (the realtime process thread on JACK, RtMidi's input thread on the ALSA sequencer), wait in a fixed ring
// and are taken on the UI thread, which learns of them through an eventfd. Nothing here prints.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/lockfree/spsc_queue.h"
#include "platform/midi/midi_out_ring.h"
#include "platform/midi/midi_reader.h"

class RtMidiIn;

namespace pad {

class JackClient;
class JackMidiPort;

struct MidiNoteOn {
    std::uint8_t channel;   // 0..15
    std::uint8_t note;      // 0..127
    std::uint8_t velocity;  // 1..127
    std::uint32_t sequence = 0;  // counts the input's note-ons, from 1
};

// Hears every note-on on the MIDI system's thread, before the UI does: on JACK in the process thread, before the
// cycle's mix. Must not lock, allocate, free, log or touch a file.
class MidiStrikes {
public:
    virtual ~MidiStrikes() = default;
    // `frame`: the note's place in the JACK cycle that brought it; 0 on the ALSA sequencer.
    virtual void strike(const MidiNoteOn& noteOn, std::uint32_t frame) noexcept = 0;
};

class MidiInput {
public:
    // Waiting note-ons beyond this many are dropped and counted.
    static constexpr std::size_t capacity = 256;

    // Any thread (opening a JACK client waits for the server), but only one thread takes note-ons afterwards.
    // Opens one MIDI input port named `name`, as a client of the same name (JACK makes it
    // "name-01" when the name is taken): on JACK when a JACK server answers, else on the ALSA sequencer when it
    // opens, else nullptr with `why` set to a short reason. Leaves libjack's own error and information output
    // silenced for the rest of the process, since libjack would otherwise print from its threads when a server
    // goes away.
    static std::unique_ptr<MidiInput> open(const std::string& name, std::string& why);
    // The same, with the port on a JACK client that is already open (`shared`, which outlives the input, its
    // other ports untouched) when there is one, else on the ALSA sequencer; `noJack` says why there is none.
    static std::unique_ptr<MidiInput> open(JackClient* shared, const std::string& noJack, const std::string& name,
                                           std::string& why);
    ~MidiInput();
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    // "JACK" or "ALSA sequencer".
    const char* systemName() const { return m_systemName; }

    // Readable while note-ons wait (now and then also just after the last one was taken: take then finds none).
    int readyFd() const { return m_readyFd; }

    // UI thread: hands every waiting note-on to `each`, oldest first, and clears readiness. Note-ons that arrive
    // meanwhile are handed over too, or make readyFd() readable again.
    void takeNoteOns(const std::function<void(const MidiNoteOn&)>& each);

    // Any thread: every note-on from now on also goes to `strikes` (nullptr: to none), which outlives the input or
    // the next call.
    void setStrikes(MidiStrikes* strikes) { m_strikes.store(strikes); }

    // Any thread: note-ons lost because the ring was full.
    std::uint64_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

    // The output to a controller's lights, port "`name` out" on the same client: on JACK only (nullptr on the
    // ALSA sequencer, where the program has no output yet). Its ring lives as long as the input.
    MidiOutRing* output() { return m_jack ? &m_output : nullptr; }

private:
    MidiInput(int readyFd, const char* systemName);
    static std::unique_ptr<MidiInput> openFirst(JackClient* shared, bool tryJack, std::string reasons,
                                                const std::string& name, std::string& why);
    bool openJack(const std::string& name, std::string& why);
    bool openOn(JackClient& client, const std::string& name, std::string& why);
    bool openAlsa(const std::string& name, std::string& why);
    void signalReady();

    // MIDI system thread: must not lock, allocate, free, log or touch a file.
    static void received(const unsigned char* bytes, std::size_t size, std::uint32_t frame, void* self);
    // RtMidi's error callback.
    static void failed(int type, const std::string& text, void* self);

    // The MIDI system's thread only: JACK's process thread, or RtMidi's input thread.
    MidiReader m_reader;
    std::uint32_t m_sequence = 0;
    SpscQueue<MidiNoteOn, capacity> m_waiting;
    std::atomic<std::uint64_t> m_dropped{0};
    std::atomic<MidiStrikes*> m_strikes{nullptr};
    int m_readyFd;
    const char* m_systemName;
    // What RtMidi reported while open() ran on its caller's thread; later reports are ignored.
    std::atomic<std::thread::id> m_opener{};
    std::string m_openError;
    MidiOutRing m_output;
    // Detached or closed first in the destructor, so that their threads stop before the ring and the eventfd go.
    std::unique_ptr<JackClient> m_ownClient;
    JackMidiPort* m_jack = nullptr;  // a part of m_ownClient or of a shared client
    std::unique_ptr<RtMidiIn> m_alsa;
};

}  // namespace pad
