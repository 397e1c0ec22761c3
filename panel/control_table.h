// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every control of the window in one list: its kind, its fixed name (which is also the member of Form1), the
// handler its event runs (`none` for a control whose events nothing handles), the file that defines the handler,
// and its role in plain words. Form1's members and handler declarations, the control lookup of the stored layout,
// the event wiring and docs/controls.md all come from this list: add or rename a control here and nowhere else.
//
// Each row is one of three shapes, in the order the members are declared:
//   CONTROL(Kind, name, family, Event, handler, "handler file", "role")
//   ARRAY(Kind, name, count, Event, handler, "handler file", "role")     an element's index goes to its handler
//   PLAYER(name, voice, "role")                                          a player on the engine's voice
// Event is Click, MouseUp, Timer or None. Family is pad, loopBox, backgroundPad or none: the n-th row of a family
// belongs to pad n (background pad n), which is how padButton(i), loopCheckBox(i) and backgroundButton(i) find it.

// clang-format off
#define PAD_FORM1_CONTROLS(CONTROL, ARRAY, PLAYER)                                                                                                                                               \
    CONTROL(CommandButton, Command1, pad, Click, Command1_Click, "pads/pad_triggering.cpp", "pad 1: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command2, pad, Click, Command2_Click, "pads/pad_triggering.cpp", "pad 2: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command3, pad, Click, Command3_Click, "pads/pad_triggering.cpp", "pad 3: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command4, pad, Click, Command4_Click, "pads/pad_triggering.cpp", "pad 4: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command5, pad, Click, Command5_Click, "pads/pad_triggering.cpp", "pad 5: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command6, pad, Click, Command6_Click, "pads/pad_triggering.cpp", "pad 6: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command7, pad, Click, Command7_Click, "pads/pad_triggering.cpp", "pad 7: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command8, pad, Click, Command8_Click, "pads/pad_triggering.cpp", "pad 8: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command9, pad, Click, Command9_Click, "pads/pad_triggering.cpp", "pad 9: starts or stops its sample")                                                                 \
    CONTROL(CommandButton, Command10, pad, Click, Command10_Click, "pads/pad_triggering.cpp", "pad 10: starts or stops its sample")                                                              \
    CONTROL(CommandButton, Command11, pad, Click, Command11_Click, "pads/pad_triggering.cpp", "pad 11: starts or stops its sample")                                                              \
    CONTROL(CommandButton, Command12, pad, Click, Command12_Click, "pads/pad_triggering.cpp", "pad 12: starts or stops its sample")                                                              \
    CONTROL(CommandButton, Command13, pad, Click, Command13_Click, "pads/pad_triggering.cpp", "pad 13: starts or stops its sample")                                                              \
    CONTROL(CommandButton, Command14, pad, Click, Command14_Click, "pads/pad_triggering.cpp", "pad 14: starts or stops its sample")                                                              \
    CONTROL(CommandButton, Command15, pad, Click, Command15_Click, "pads/pad_triggering.cpp", "pad 15: starts or stops its sample")                                                              \
    CONTROL(CommandButton, Command16, pad, Click, Command16_Click, "pads/pad_triggering.cpp", "pad 16: starts or stops its sample")                                                              \
    CONTROL(CheckBox, Check1, loopBox, None, none, "", "loop flag of pad 1, read when the pad starts")                                                                                           \
    CONTROL(CheckBox, Check2, loopBox, None, none, "", "loop flag of pad 2")                                                                                                                     \
    CONTROL(CheckBox, Check3, loopBox, None, none, "", "loop flag of pad 3")                                                                                                                     \
    CONTROL(CheckBox, Check4, loopBox, None, none, "", "loop flag of pad 4")                                                                                                                     \
    CONTROL(CheckBox, Check5, loopBox, None, none, "", "loop flag of pad 5")                                                                                                                     \
    CONTROL(CheckBox, Check6, loopBox, None, none, "", "loop flag of pad 6")                                                                                                                     \
    CONTROL(CheckBox, Check7, loopBox, None, none, "", "loop flag of pad 7")                                                                                                                     \
    CONTROL(CheckBox, Check8, loopBox, None, none, "", "loop flag of pad 8")                                                                                                                     \
    CONTROL(CheckBox, Check9, loopBox, None, none, "", "loop flag of pad 9")                                                                                                                     \
    CONTROL(CheckBox, Check10, loopBox, None, none, "", "loop flag of pad 10")                                                                                                                   \
    CONTROL(CheckBox, Check11, loopBox, None, none, "", "loop flag of pad 11")                                                                                                                   \
    CONTROL(CheckBox, Check12, loopBox, None, none, "", "loop flag of pad 12")                                                                                                                   \
    CONTROL(CheckBox, Check13, loopBox, None, none, "", "loop flag of pad 13")                                                                                                                   \
    CONTROL(CheckBox, Check14, loopBox, None, none, "", "loop flag of pad 14")                                                                                                                   \
    CONTROL(CheckBox, Check15, loopBox, None, none, "", "loop flag of pad 15")                                                                                                                   \
    CONTROL(CheckBox, Check16, loopBox, None, none, "", "loop flag of pad 16")                                                                                                                   \
    ARRAY(Label, Label3, 16, None, none, "", "loop labels \"Pad n loop\", passive text; indices 4, 5 and 8 stand over pads 10, 8 and 5")                                                         \
    ARRAY(OptionButton, Option1, 16, Click, Option1_Click, "panel/mix_display.cpp", "edit selectors: element i chooses pad i + 1 for the volume and balance controls")                           \
    ARRAY(CommandButton, Command21, 16, Click, Command21_Click, "pads/sample_assignment.cpp", "sample pickers \"1\" .. \"16\": element i opens the file dialog for pad i + 1")                   \
    ARRAY(CommandButton, Command22, 2, Click, Command22_Click, "pads/sample_assignment.cpp", "background sample pickers \"1\", \"2\": element k opens the file dialog for background pad k + 1") \
    ARRAY(Line, Line1, 16, None, none, "", "volume bars in the display: element i shows pad i + 1's volume")                                                                                     \
    ARRAY(Shape, Shape1, 16, None, none, "", "pan lamps in the pan settings box: element i shows pad i + 1's balance")                                                                           \
    CONTROL(CommandButton, bCommand1, backgroundPad, Click, bCommand1_Click, "pads/pad_triggering.cpp", "background pad 1 (LOOP #1): starts or stops its always-looping sample")                 \
    CONTROL(CommandButton, bCommand2, backgroundPad, Click, bCommand2_Click, "pads/pad_triggering.cpp", "background pad 2 (LOOP #2): starts or stops its always-looping sample")                 \
    CONTROL(CommandButton, Command17, none, Click, Command17_Click, "pads/pad_triggering.cpp", "Loop ALL: every loop flag on")                                                                   \
    CONTROL(CommandButton, Command19, none, Click, Command19_Click, "pads/pad_triggering.cpp", "SYN (Play ALL): toggles all sixteen pads at once")                                               \
    CONTROL(CommandButton, Command20, none, Click, Command20_Click, "pads/pad_triggering.cpp", "UNDO: every loop flag off")                                                                      \
    CONTROL(CommandButton, Command23, none, Click, Command23_Click, "pads/mix_editing.cpp", "\"^\": the selected pad's volume up")                                                               \
    CONTROL(CommandButton, Command24, none, Click, Command24_Click, "pads/mix_editing.cpp", "\"v\": the selected pad's volume down")                                                             \
    CONTROL(CommandButton, Command25, none, Click, Command25_Click, "pads/mix_editing.cpp", "\"<\": the selected pad's balance left")                                                            \
    CONTROL(CommandButton, Command26, none, Click, Command26_Click, "pads/mix_editing.cpp", "\">\": the selected pad's balance right")                                                           \
    CONTROL(Slider, Slider1, none, MouseUp, Slider1_MouseUp, "mixer/master_volume.cpp", "MASTER fader: the sound card's speaker volume, set when the thumb is let go")                           \
    CONTROL(Slider, Slider2, none, MouseUp, Slider2_MouseUp, "pads/mix_editing.cpp", "PAD fader: the selected pad's volume, set when the thumb is let go")                                       \
    CONTROL(CommandButton, rec, none, Click, rec_Click, "recorder/recording.cpp", "REC: starts a recording of the wave input")                                                                   \
    CONTROL(CommandButton, stop, none, Click, stop_Click, "recorder/recording.cpp", "STOP: stops and saves the recording")                                                                       \
    CONTROL(CommandButton, Command27, none, Click, Command27_Click, "panel/window_steps.cpp", "Min: minimises the window")                                                                       \
    CONTROL(CommandButton, Command18, none, Click, Command18_Click, "panel/window_steps.cpp", "I/O (POWER): ends the program at once")                                                           \
    CONTROL(Label, Label1, none, None, none, "", "saving notice, left of RECORD under the display")                                                                                              \
    CONTROL(Label, Label4, none, None, none, "", "recording clock (minutes and seconds), right of RECORD")                                                                                       \
    CONTROL(Label, Label2, none, None, none, "", "pan marker: slides along the pan scale with the selected pad's balance")                                                                       \
    CONTROL(Line, Line2, none, None, none, "", "pan scale that the pan marker stands on")                                                                                                        \
    PLAYER(WindowsMediaPlayer1, 0, "plays background pad 1")                                                                                                                                     \
    PLAYER(WindowsMediaPlayer2, 1, "plays background pad 2")                                                                                                                                     \
    PLAYER(WindowsMediaPlayer3, 2, "plays pad 1 (player n plays pad n - 2)")                                                                                                                     \
    PLAYER(WindowsMediaPlayer4, 3, "plays pad 2")                                                                                                                                                \
    PLAYER(WindowsMediaPlayer5, 4, "plays pad 3")                                                                                                                                                \
    PLAYER(WindowsMediaPlayer6, 5, "plays pad 4")                                                                                                                                                \
    PLAYER(WindowsMediaPlayer7, 6, "plays pad 5")                                                                                                                                                \
    PLAYER(WindowsMediaPlayer8, 7, "plays pad 6")                                                                                                                                                \
    PLAYER(WindowsMediaPlayer9, 8, "plays pad 7")                                                                                                                                                \
    PLAYER(WindowsMediaPlayer10, 9, "plays pad 8")                                                                                                                                               \
    PLAYER(WindowsMediaPlayer11, 10, "plays pad 9")                                                                                                                                              \
    PLAYER(WindowsMediaPlayer12, 11, "plays pad 10")                                                                                                                                             \
    PLAYER(WindowsMediaPlayer13, 12, "plays pad 11")                                                                                                                                             \
    PLAYER(WindowsMediaPlayer14, 13, "plays pad 12")                                                                                                                                             \
    PLAYER(WindowsMediaPlayer15, 14, "plays pad 13")                                                                                                                                             \
    PLAYER(WindowsMediaPlayer16, 15, "plays pad 14")                                                                                                                                             \
    PLAYER(WindowsMediaPlayer17, 16, "plays pad 15")                                                                                                                                             \
    PLAYER(WindowsMediaPlayer18, 17, "plays pad 16")                                                                                                                                             \
    CONTROL(CommonDialog, CommonDialog1, none, None, none, "", "the file-open dialog that all sample pickers share")                                                                             \
    CONTROL(Timer, Timer1, none, Timer, Timer1_Timer, "pads/pad_triggering.cpp", "the one-second tick: the recording clock, then blackens the pads whose sample has ended")
// clang-format on
