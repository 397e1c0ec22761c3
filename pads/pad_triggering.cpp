// Pad triggering: the pad toggles, the background pads, "SYN", the loop-flag buttons and the tick.
#include "panel/form1.h"

namespace pad {

// Each will start or stop its pad.
void Form1::Command1_Click() {}
void Form1::Command2_Click() {}
void Form1::Command3_Click() {}
void Form1::Command4_Click() {}
void Form1::Command5_Click() {}
void Form1::Command6_Click() {}
void Form1::Command7_Click() {}
void Form1::Command8_Click() {}
void Form1::Command9_Click() {}
void Form1::Command10_Click() {}
void Form1::Command11_Click() {}
void Form1::Command12_Click() {}
void Form1::Command13_Click() {}
void Form1::Command14_Click() {}
void Form1::Command15_Click() {}
void Form1::Command16_Click() {}

// Will start or stop a background pad.
void Form1::bCommand1_Click() {}
void Form1::bCommand2_Click() {}

// Will set, toggle all, and clear the loop flags and pads.
void Form1::Command17_Click() {}
void Form1::Command19_Click() {}
void Form1::Command20_Click() {}

// Will run the recording-clock step, then turn the buttons of finished pads black.
void Form1::Timer1_Timer() {}

}  // namespace pad
