// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the MIDI reader must make of events as senders write them: one table, read by the reader's test and written
// out as the seeds of its fuzz target.

#include <cstdint>
#include <vector>

namespace pad::test {

// Pairs byte streams with the notes a reader must report, and the tests compare the two for exact
// equality, order included. The events of one row go one after another to a single reader, so
// running status or an open sysex carries from one event to the next, while another row gets a
// fresh reader. Empty notes mean that nothing at all may be reported.
struct MidiReaderCase {
    const char* what;
    // Each inner vector is one read() call, so where the bytes are split matters: {0x90, 36}, {37,
    // 90} gives only note 37, because the half message ends with its event while its status stays.
    std::vector<std::vector<std::uint8_t>> events;
    // What comes out, in order: 1 for a note-on, 0 for a note-off, then channel, note and velocity.
    std::vector<std::vector<int>> notes;
};

// A row whose first byte is 0x80 or more also runs after a malformed note-on and an unfinished
// sysex, so its notes must not depend on a fresh reader.
inline const std::vector<MidiReaderCase>& midiReaderCases()
{
    // Channels count from 0, from the status byte's low four bits. In 0x92, 36, 100, 37, 90, 36, 0
    // the one status serves three pairs on channel 2, and the last, with velocity 0, comes out as
    // a note-off: 0, 2, 36, 0.
    static const std::vector<MidiReaderCase> cases = {
        {"note-on", {{0x90, 36, 100}}, {{1, 0, 36, 100}}},
        {"note-on on channel 16, highest and hardest", {{0x9F, 127, 127}}, {{1, 15, 127, 127}}},
        {"note-off", {{0x85, 40, 64}}, {{0, 5, 40, 64}}},
        {"note-on of velocity 0 is a note-off", {{0x90, 36, 0}}, {{0, 0, 36, 0}}},
        {"an empty event", {{}}, {}},
        {"running status in one event",
         {{0x92, 36, 100, 37, 90, 36, 0}},
         {{1, 2, 36, 100}, {1, 2, 37, 90}, {0, 2, 36, 0}}},
        {"running status over events",
         {{0x90, 36, 100}, {37, 90}, {38, 80}},
         {{1, 0, 36, 100}, {1, 0, 37, 90}, {1, 0, 38, 80}}},
        {"running status of note-offs", {{0x80, 36, 0, 37, 0}}, {{0, 0, 36, 0}, {0, 0, 37, 0}}},
        {"running status of a control change plays nothing", {{0xB0, 7, 100}, {36, 100}}, {}},
        {"program change takes one data byte", {{0xC0, 5, 6, 0x90, 36, 100}}, {{1, 0, 36, 100}}},
        {"channel pressure takes one data byte", {{0xD3, 36, 100}}, {}},
        {"pitch bend and aftertouch play nothing", {{0xE0, 0, 64}, {0xA0, 36, 50}}, {}},
        {"clock between two data bytes", {{0x90, 36, 0xF8, 100}}, {{1, 0, 36, 100}}},
        {"real-time events keep running status",
         {{0x90, 36, 100}, {0xF8}, {0xFE}, {0xFA}, {37, 90}},
         {{1, 0, 36, 100}, {1, 0, 37, 90}}},
        {"truncated at its event's end", {{0x90, 36}}, {}},
        {"truncated, and the next event runs on its status", {{0x90, 36}, {37, 90}}, {{1, 0, 37, 90}}},
        {"truncated, then a whole note-on", {{0x90, 36}, {0x91, 37, 90}}, {{1, 1, 37, 90}}},
        {"truncated by a status byte", {{0x90, 36, 0x91, 37, 90}}, {{1, 1, 37, 90}}},
        {"sysex", {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}}, {}},
        {"sysex bytes that look like a note-on's", {{0x90, 36, 100}, {0xF0, 38, 100, 0xF7}}, {{1, 0, 36, 100}}},
        {"sysex ends running status", {{0x90, 36, 100}, {0xF0, 1, 2, 0xF7}, {37, 90}}, {{1, 0, 36, 100}}},
        {"real-time bytes inside sysex", {{0xF0, 0x7E, 0xF8, 38, 100, 0xFE, 0xF7, 0x90, 39, 70}}, {{1, 0, 39, 70}}},
        {"sysex over three events", {{0xF0, 0x7E, 36}, {100, 37, 100}, {0xF7}, {38, 100}}, {}},
        {"sysex cut short by a note-on", {{0xF0, 1, 2, 0x90, 36, 100}}, {{1, 0, 36, 100}}},
        {"stray data bytes", {{36, 100, 37}}, {}},
        {"stray data bytes, then a note-on", {{36, 100, 0x90, 37, 90}}, {{1, 0, 37, 90}}},
        {"stray end of exclusive", {{0xF7, 36, 100}}, {}},
        {"song position ends running status", {{0x90, 36, 100, 0xF2, 37, 90, 38, 80}}, {{1, 0, 36, 100}}},
        {"tune request ends running status", {{0x90, 36, 100}, {0xF6}, {37, 90}}, {{1, 0, 36, 100}}},
        {"velocity byte with its top bit set", {{0x90, 0x30, 0x80}}, {}},
        {"velocity byte 0xFF", {{0x90, 0x30, 0xFF}}, {}},
        {"note byte with its top bit set", {{0x90, 0xB0, 0x40}}, {}},
        {"both data bytes with the top bit set", {{0x90, 0xB0, 0xC0}}, {}},
        {"malformed, then a note-on", {{0x90, 0x30, 0x80}, {0x90, 36, 100}}, {{1, 0, 36, 100}}},
        {"malformed note-off", {{0x80, 0x30, 0x90}}, {}},
    };
    return cases;
}

}  // namespace pad::test
