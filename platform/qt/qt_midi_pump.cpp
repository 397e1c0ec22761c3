// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_midi_pump.h"

#include "platform/midi/midi_input.h"
#include "platform/toolkit/event_gate.h"

namespace pad {

QtMidiPump::QtMidiPump(MidiInput& input, EventGate& events, std::function<void(const MidiNoteOn&)> onNoteOn,
                       std::function<void()> onConnected, QObject* parent)
    : QObject(parent),
      m_input(input),
      m_events(events),
      m_onNoteOn(std::move(onNoteOn)),
      m_onConnected(std::move(onConnected)),
      m_notifier(input.readyFd(), QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] { deliver(); });
    if (MidiOutRing* output = input.output(); output && m_onConnected) {
        m_connections = std::make_unique<QSocketNotifier>(output->connectedFd(), QSocketNotifier::Read);
        connect(m_connections.get(), &QSocketNotifier::activated, this, [this] { connected(); });
    }
}

void QtMidiPump::connected()
{
    // Connections that came together are answered once.
    if (m_input.output()->takeConnected())
        m_events.dispatch([this] { m_onConnected(); });
}

void QtMidiPump::deliver()
{
    // Each note-on is dispatched as it is taken: should a handler open a nested event loop, later note-ons are
    // taken there and queued behind the ones still in the ring, so the order holds.
    m_input.takeNoteOns(
        [this](const MidiNoteOn& noteOn) { m_events.dispatch([this, noteOn] { m_onNoteOn(noteOn); }); });
}

}  // namespace pad
