// SPDX-License-Identifier: GPL-3.0-or-later
// The set reader on arbitrary bytes: it must refuse or read without a fault, and a set it reads must come back the
// same after being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sets/set_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const pad::SetReading reading = pad::parseSet(text, "/home/player/sets");
    if (!reading.set)
        return 0;
    const pad::SetReading again = pad::parseSet(pad::formatSet(*reading.set, "/home/player/sets"), "/home/player/sets");
    if (!again.set || !(*again.set == *reading.set))
        std::abort();
    return 0;
}
