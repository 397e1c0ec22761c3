// Recording the wave input through command strings.
#include "panel/form1.h"

namespace pad {

// Will start and stop a recording.
void Form1::rec_Click() {}
void Form1::stop_Click() {}

// Will open, set up and start the capture device, and stop, save and close it.
void Form1::RecordWave(float, float, std::int32_t) {}
void Form1::stoprec() {}

}  // namespace pad
