// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI reader over the table of events as senders write them: running status, truncated and malformed
// messages, sysex and stray bytes. Each case starts on a fresh reader, as a port does.

#include <gtest/gtest.h>

#include <vector>

#include "platform/midi/midi_reader.h"
#include "tests/midi/midi_reader_cases.h"

namespace pad::test {
namespace {

std::vector<std::vector<int>> readAll(const std::vector<std::vector<std::uint8_t>>& events)
{
    MidiReader reader;
    std::vector<std::vector<int>> notes;
    for (const auto& event : events)
        reader.read(event.data(), event.size(), [&](const MidiNote& n) {
            notes.push_back({n.on ? 1 : 0, n.channel, n.note, n.velocity});
        });
    return notes;
}

TEST(MidiReader, ReadsEachCaseOfTheTable)
{
    for (const MidiReaderCase& c : midiReaderCases())
        EXPECT_EQ(readAll(c.events), c.notes) << c.what;
}

// The same streams again, after a reader has seen a malformed message and a sysex left open: neither may leak
// into what follows once a status byte comes.
TEST(MidiReader, ReadsEachCaseTheSameAfterAMalformedMessageAndAnOpenSysex)
{
    for (const MidiReaderCase& c : midiReaderCases()) {
        if (c.events.empty() || c.events.front().empty() || c.events.front().front() < 0x80)
            continue;  // a case that starts on data bytes depends on what came before
        std::vector<std::vector<std::uint8_t>> events = {{0x90, 0x30, 0x80}, {0xF0, 36, 100}};
        events.insert(events.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(readAll(events), c.notes) << c.what;
    }
}

}  // namespace
}  // namespace pad::test
