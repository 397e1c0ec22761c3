// Pad mix editing: the selected pad's volume and balance.
#include "panel/form1.h"

namespace pad {

// Will step the selected pad's volume up and down, and its balance left and right.
void Form1::Command23_Click() {}
void Form1::Command24_Click() {}
void Form1::Command25_Click() {}
void Form1::Command26_Click() {}

// Will set the selected pad's volume from the slider's position.
void Form1::Slider2_MouseUp(std::int16_t, std::int16_t, float, float) {}

// Will find the selected pad and send its volume or balance to its player.
void Form1::FindSelectedPad() {}
void Form1::ApplyPadVolume() {}
void Form1::ApplyPadBalance() {}

}  // namespace pad
