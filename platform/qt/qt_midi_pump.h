// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Brings note-ons from a MIDI input to the window's handlers: when the input's eventfd turns readable, every waiting
// note-on goes through the event gate, so that it runs on the UI thread one at a time like any other event, and
// waits while a handler runs; so does the news that a controller has connected to the output port. UI thread only.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace pad {

class EventGate;
class MidiInput;
struct MidiNoteOn;

class QtMidiPump : public QObject {
    Q_OBJECT
public:
    // `input` and `events` outlive the pump.
    QtMidiPump(MidiInput& input, EventGate& events, std::function<void(const MidiNoteOn&)> onNoteOn,
               std::function<void()> onConnected = {}, QObject* parent = nullptr);

private:
    void deliver();
    void connected();

    MidiInput& m_input;
    EventGate& m_events;
    std::function<void(const MidiNoteOn&)> m_onNoteOn;
    std::function<void()> m_onConnected;
    QSocketNotifier m_notifier;
    std::unique_ptr<QSocketNotifier> m_connections;  // while the input has an output
};

}  // namespace pad
