// SPDX-License-Identifier: GPL-3.0-or-later
// Writes each case of the MIDI reader's test table into the folder named on the command line, as a seed of the
// reader's fuzz target: every event as its length byte and its bytes.

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/midi/midi_reader_cases.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: midi_reader_seeds <folder>\n");
        return 2;
    }
    int index = 0;
    for (const pad::test::MidiReaderCase& c : pad::test::midiReaderCases()) {
        std::ofstream seed(std::string(argv[1]) + "/case_" + std::to_string(index++), std::ios::binary);
        for (const auto& event : c.events) {
            seed.put(static_cast<char>(event.size()));
            seed.write(reinterpret_cast<const char*>(event.data()), static_cast<std::streamsize>(event.size()));
        }
        if (!seed)
            return 1;
    }
    return 0;
}
