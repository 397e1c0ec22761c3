// SPDX-License-Identifier: GPL-3.0-or-later
// Every control event that the panel reacts to, wired to its handler as panel/control_table.h names them.
// Controls whose row says None (check boxes, labels, lines, shapes, players, the file dialog) raise nothing that
// is handled.
#include "panel/form1.h"

namespace pad {

namespace {

// One overload for each kind of event a control raises; the handler's signature picks it.
void wire(Form1& form, CommandButton& button, void (Form1::*handler)())
{
    button.onClick = [&form, handler] { (form.*handler)(); };
}

void wire(Form1& form, Timer& timer, void (Form1::*handler)())
{
    timer.onTimer = [&form, handler] { (form.*handler)(); };
}

void wire(Form1& form, Slider& slider, void (Form1::*handler)(std::int16_t, std::int16_t, float, float))
{
    slider.onMouseUp = [&form, handler](std::int16_t button, std::int16_t shift, float x, float y) {
        (form.*handler)(button, shift, x, y);
    };
}

template <typename Element>
void wire(Form1& form, ControlArray<Element>& array, void (Form1::*handler)(std::int16_t))
{
    array.onClick = [&form, handler](std::int16_t index) { (form.*handler)(index); };
}

}  // namespace

void Form1::wireEvents()
{
#define PAD_WIRE_Click(name, handler) wire(*this, name, &Form1::handler);
#define PAD_WIRE_MouseUp(name, handler) wire(*this, name, &Form1::handler);
#define PAD_WIRE_Timer(name, handler) wire(*this, name, &Form1::handler);
#define PAD_WIRE_None(name, handler)
#define PAD_WIRE_CONTROL(kind, name, family, event, handler, ...) PAD_WIRE_##event(name, handler)
#define PAD_WIRE_ARRAY(kind, name, count, event, handler, ...) PAD_WIRE_##event(name, handler)
#define PAD_WIRE_PLAYER(...)
    PAD_FORM1_CONTROLS(PAD_WIRE_CONTROL, PAD_WIRE_ARRAY, PAD_WIRE_PLAYER)
#undef PAD_WIRE_Click
#undef PAD_WIRE_MouseUp
#undef PAD_WIRE_Timer
#undef PAD_WIRE_None
#undef PAD_WIRE_CONTROL
#undef PAD_WIRE_ARRAY
#undef PAD_WIRE_PLAYER

    // The pads, the background pads and "SYN" are played: they act when pressed, not when released.
    for (int i = 0; i < 16; ++i)
        padButton(i).setActsOnPress(true);
    for (CommandButton* played : {&bCommand1, &bCommand2, &Command19})
        played->setActsOnPress(true);
}

}  // namespace pad
