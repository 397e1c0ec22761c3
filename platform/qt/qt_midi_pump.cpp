#include "platform/qt/qt_midi_pump.h"

#include "platform/midi/midi_input.h"
#include "platform/toolkit/event_gate.h"

namespace pad {

QtMidiPump::QtMidiPump(MidiInput& input, EventGate& events, std::function<void(const MidiNoteOn&)> onNoteOn, QObject* parent)
    : QObject(parent),
      m_input(input),
      m_events(events),
      m_onNoteOn(std::move(onNoteOn)),
      m_notifier(input.readyFd(), QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] { deliver(); });
}

void QtMidiPump::deliver()
{
    // Each note-on is dispatched as it is taken: should a handler open a nested event loop, later note-ons are
    // taken there and queued behind the ones still in the ring, so the order holds.
    m_input.takeNoteOns([this](const MidiNoteOn& noteOn) {
        m_events.dispatch([this, noteOn] { m_onNoteOn(noteOn); });
    });
}

}  // namespace pad
