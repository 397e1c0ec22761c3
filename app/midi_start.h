// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's MIDI port, on the program's JACK client when one opens, else on the ALSA sequencer; found on a
// thread of its own so that the window does not wait for it (a JACK client takes tens of milliseconds to open, and
// a stuck server never answers). Once it is open, its note-ons (note, velocity, channel) go to `onNoteOn` on the UI
// thread through the event gate; when no MIDI system answers, one line on standard error says so and the panel
// runs on without.
//
// The port is never closed: it goes with the process. Closing a JACK client, like opening one, waits for the
// server, and a server that is busy or stuck must not hold up the end of the program ("I/O" ends it at once).

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/midi/midi_input.h"

namespace pad {

class AudioEngine;

// The note-ons, on the MIDI system's thread, to the engine's armed starts; at full strength unless `velocity`.
class NoteStrikes : public MidiStrikes {
public:
    NoteStrikes(AudioEngine& engine, bool velocity) : m_engine(engine), m_velocity(velocity) {}
    void strike(const MidiNoteOn& noteOn, std::uint32_t frame) noexcept override;

private:
    AudioEngine& m_engine;
    bool m_velocity;
};

class EventGate;
class JackOpening;
class QtMidiPump;
struct MidiNoteOn;
class MidiOutRing;

class MidiStart {
public:
    // Starts at once, waiting for `jack` (the program's JACK client) on its own thread; `events` outlives this.
    // Once the port is open, `onOutput` gets its output to a controller (when the MIDI system has one), and
    // `onConnected` runs whenever a controller connects to it. `strikes` (outliving this) hears every note-on on the
    // MIDI system's thread before `onNoteOn` does.
    MidiStart(std::shared_ptr<JackOpening> jack, EventGate& events, std::function<void(const MidiNoteOn&)> onNoteOn,
              std::function<void(MidiOutRing&)> onOutput = {}, std::function<void()> onConnected = {},
              MidiStrikes* strikes = nullptr);
    ~MidiStart();
    MidiStart(const MidiStart&) = delete;
    MidiStart& operator=(const MidiStart&) = delete;

private:
    struct Opening;
    void takeOver();

    EventGate& m_events;
    std::function<void(const MidiNoteOn&)> m_onNoteOn;
    std::function<void(MidiOutRing&)> m_onOutput;
    std::function<void()> m_onConnected;
    MidiStrikes* m_strikes;
    // Shared with the opening thread, and kept for the rest of the process.
    Opening* m_opening;
    std::unique_ptr<QSocketNotifier> m_opened;
    std::unique_ptr<QtMidiPump> m_pump;
};

}  // namespace pad
