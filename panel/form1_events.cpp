// Every control event that the panel reacts to, wired to its handler. Controls not listed here (check boxes,
// labels, lines, shapes, players, the file dialog) raise nothing that is handled.
#include "panel/form1.h"

namespace pad {

void Form1::wireEvents()
{
    auto handler = [this](void (Form1::*member)()) { return [this, member] { (this->*member)(); }; };

    // Pad triggering and the tick.
    Command1.onClick = handler(&Form1::Command1_Click);
    Command2.onClick = handler(&Form1::Command2_Click);
    Command3.onClick = handler(&Form1::Command3_Click);
    Command4.onClick = handler(&Form1::Command4_Click);
    Command5.onClick = handler(&Form1::Command5_Click);
    Command6.onClick = handler(&Form1::Command6_Click);
    Command7.onClick = handler(&Form1::Command7_Click);
    Command8.onClick = handler(&Form1::Command8_Click);
    Command9.onClick = handler(&Form1::Command9_Click);
    Command10.onClick = handler(&Form1::Command10_Click);
    Command11.onClick = handler(&Form1::Command11_Click);
    Command12.onClick = handler(&Form1::Command12_Click);
    Command13.onClick = handler(&Form1::Command13_Click);
    Command14.onClick = handler(&Form1::Command14_Click);
    Command15.onClick = handler(&Form1::Command15_Click);
    Command16.onClick = handler(&Form1::Command16_Click);
    bCommand1.onClick = handler(&Form1::bCommand1_Click);
    bCommand2.onClick = handler(&Form1::bCommand2_Click);
    Command17.onClick = handler(&Form1::Command17_Click);
    Command19.onClick = handler(&Form1::Command19_Click);
    Command20.onClick = handler(&Form1::Command20_Click);
    Timer1.onTimer = handler(&Form1::Timer1_Timer);
    // The pads, the background pads and "SYN" are played: they act when pressed, not when released.
    for (int i = 0; i < 16; ++i)
        padButton(i).setActsOnPress(true);
    for (CommandButton* played : {&bCommand1, &bCommand2, &Command19})
        played->setActsOnPress(true);

    // Mix editing and the selection.
    Option1.onClick = [this](std::int16_t index) { Option1_Click(index); };
    Command23.onClick = handler(&Form1::Command23_Click);
    Command24.onClick = handler(&Form1::Command24_Click);
    Command25.onClick = handler(&Form1::Command25_Click);
    Command26.onClick = handler(&Form1::Command26_Click);
    Slider2.onMouseUp = [this](std::int16_t button, std::int16_t shift, float x, float y) {
        Slider2_MouseUp(button, shift, x, y);
    };

    // Sample assignment.
    Command21.onClick = [this](std::int16_t index) { Command21_Click(index); };
    Command22.onClick = [this](std::int16_t index) { Command22_Click(index); };

    // Recording and the master volume.
    rec.onClick = handler(&Form1::rec_Click);
    stop.onClick = handler(&Form1::stop_Click);
    Slider1.onMouseUp = [this](std::int16_t button, std::int16_t shift, float x, float y) {
        Slider1_MouseUp(button, shift, x, y);
    };

    // The window buttons.
    Command27.onClick = handler(&Form1::Command27_Click);
    Command18.onClick = handler(&Form1::Command18_Click);
}

}  // namespace pad
