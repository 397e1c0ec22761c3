#include "app/midi_start.h"

#include <cstdio>

#include "platform/midi/midi_input.h"
#include "platform/qt/qt_midi_pump.h"

namespace pad {

MidiStart::MidiStart(EventGate& events, std::function<void(int note)> onNoteOn)
    : m_events(events), m_onNoteOn(std::move(onNoteOn))
{
    m_opening = std::thread([this] {
        m_input = MidiInput::open("Pad Sampler", m_why);
        // Posted to this object, so that it never runs once this is gone.
        QMetaObject::invokeMethod(this, [this] { takeOver(); }, Qt::QueuedConnection);
    });
}

MidiStart::~MidiStart()
{
    m_opening.join();
}

void MidiStart::takeOver()
{
    if (!m_input) {
        std::fprintf(stderr, "padsampler: MIDI off (%s); pads answer to clicks and keys\n", m_why.c_str());
        return;
    }
    m_pump = std::make_unique<QtMidiPump>(*m_input, m_events, m_onNoteOn);
}

}  // namespace pad
