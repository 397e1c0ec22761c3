// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary events to the MIDI reader, as any program connected to the input port may send them. The input
// is a run of events, each a length byte and that many bytes. No stream may crash the reader or make it report a
// note outside MIDI's ranges, a note-on without a velocity, or a note whose two data bytes its event did not hold;
// and real-time bytes put between every two bytes must change nothing, as MIDI has them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/midi/midi_reader.h"

namespace {

using Event = std::vector<std::uint8_t>;

std::vector<pad::MidiNote> readAll(const std::vector<Event>& events)
{
    pad::MidiReader reader;
    std::vector<pad::MidiNote> notes;
    for (const Event& event : events) {
        std::size_t dataBytes = 0;
        for (const std::uint8_t byte : event)
            dataBytes += byte < 0x80;
        const std::size_t before = notes.size();
        reader.read(event.data(), event.size(), [&](const pad::MidiNote& note) { notes.push_back(note); });
        if (2 * (notes.size() - before) > dataBytes)
            std::abort();
    }
    return notes;
}

bool same(const pad::MidiNote& a, const pad::MidiNote& b)
{
    return a.on == b.on && a.channel == b.channel && a.note == b.note && a.velocity == b.velocity;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<Event> events;
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = data[i++];
        const std::size_t end = i + length < size ? i + length : size;
        events.emplace_back(data + i, data + end);
        i = end;
    }
    const std::vector<pad::MidiNote> notes = readAll(events);
    for (const pad::MidiNote& note : notes)
        if (note.channel > 15 || note.note > 127 || note.velocity > 127 || (note.on && note.velocity == 0))
            std::abort();

    // A clock after every byte (and at the start of every event) is invisible.
    std::vector<Event> clocked;
    for (const Event& event : events) {
        Event withClock{0xF8};
        for (const std::uint8_t byte : event) {
            withClock.push_back(byte);
            withClock.push_back(0xF8);
        }
        clocked.push_back(withClock);
    }
    const std::vector<pad::MidiNote> again = readAll(clocked);
    if (again.size() != notes.size())
        std::abort();
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (!same(notes[i], again[i]))
            std::abort();
    return 0;
}
