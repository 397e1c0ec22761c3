#pragma once
// The program's MIDI port, opened on a thread of its own so that the window does not wait for it (a JACK client
// takes tens of milliseconds to open). Once it is open, its note-ons go to `onNoteOn` on the UI thread through the
// event gate; when no MIDI system answers, one line on standard error says so and the panel runs on without.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pad {

class EventGate;
class MidiInput;
class QtMidiPump;

class MidiStart : public QObject {
public:
    // Starts opening at once; `events` outlives this.
    MidiStart(EventGate& events, std::function<void(int note)> onNoteOn);
    // Waits for the opening to finish, then closes the port.
    ~MidiStart() override;

private:
    void takeOver();

    EventGate& m_events;
    std::function<void(int note)> m_onNoteOn;
    std::unique_ptr<MidiInput> m_input;
    std::string m_why;
    std::unique_ptr<QtMidiPump> m_pump;
    std::thread m_opening;
};

}  // namespace pad
