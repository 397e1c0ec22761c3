// SPDX-License-Identifier: GPL-3.0-or-later
// The recording clock: one second per tick of Timer1, shown as minutes and seconds, and the blinking rec button.
#include <cstdint>
#include <string>

#include "panel/form1.h"
#include "platform/toolkit/toolkit_error.h"
#include "recorder/recording_state.h"

namespace pad {

void Form1::recordingClockStep()
{
    if (rec.Caption() != recording::Recording || recordingStoppedByItsFile())
        return;
    // The clock counts ticks, however late one comes. Minutes are 16-bit: past 32767 (22 days) is an overflow
    // error, like every other overflow of the program's integers.
    RecSeconds = static_cast<std::int16_t>(RecSeconds + 1);
    if (RecSeconds >= 60) {
        if (RecMinutes == INT16_MAX)
            throw ToolkitError("Overflow");
        RecSeconds = 0;
        RecMinutes = static_cast<std::int16_t>(RecMinutes + 1);
    }
    Label4.setCaption(std::to_string(RecMinutes) + " : " + std::to_string(RecSeconds));
    rec.setBackColor(rec.BackColor() == colour::Red ? colour::LightRed : colour::Red);
}

}  // namespace pad
