// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/stored_layout.h"

#include <iterator>

#include "panel/control_rows.h"

namespace pad {

namespace {

using Kind = StoredControl::Kind;

// Shared by the check boxes, the pad buttons and a few other buttons, so a change here alters all
// of them at once. The option buttons and sliders take WindowFont instead and are not affected.
// The size is held as a float, and 8.25 is a sum of powers of two, so it is stored exactly, as are
// the 6.0, 6.75 and 9.75 written directly in some rows.
constexpr StoredFont SansSerif825{"MS Sans Serif", 8.25f, false};
// Used by Command17, Command20, Command22, Command23, Label4 and fourteen of the sixteen Command21
// buttons. Command21 elements 0 and 13 spell out their own Courier New font at 6.0 and 6.75, so a
// new size or face given here does not reach those two; edit their rows as well if the whole grid
// is meant to change. Command24, the partner of Command23, uses WindowFont.
constexpr StoredFont CourierNew825{"Courier New", 8.25f, false};

// Vertical, minimum at the top, ticks on both sides every step, no selection range.
constexpr StoredSliderSettings Slider1Settings{
    0, 10, 0, 1, 5, 1, Slider::TickStyle::Both, Slider::Orientation::Vertical, false};
// Differs from Slider1Settings in two places: the third value is 10 instead of 0 and the fifth is
// 1 instead of 5. The values are matched to the members of StoredSliderSettings by position, so
// two neighbouring numbers that are swapped still compile and quietly change the slider. The
// Slider2 row of Controls keeps only the address of this record, which is why it is a constant at
// namespace scope: it has to live as long as the table that points at it.
constexpr StoredSliderSettings Slider2Settings{
    0, 10, 10, 1, 1, 1, Slider::TickStyle::Both, Slider::Orientation::Vertical, false};

// The pads stand at column lefts 5040, 6000, 7080, 8040 and row tops 5160, 6240, 7320, 8400; each pad's label and
// check box on the line 240 above it, its option button 600 below its top. Label3's indices follow the stored
// form, not the pad numbers (Label3(4) is over pad 10, Label3(5) over pad 8, Label3(8) over pad 5).
// clang-format off
const StoredControl Controls[] = {
    // Windowed controls, topmost first.
    {.kind = Kind::CommandButton, .name = controlName::Command27, .left = 12480, .top = 2160, .width = 375, .height = 165, .caption = "", .backColor = 0x00000000, .font = WindowFont, .style = ButtonStyle::Graphical},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 15, .left = 8040, .top = 9000, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 14, .left = 7080, .top = 9000, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 13, .left = 6000, .top = 9000, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 12, .left = 5040, .top = 9000, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 11, .left = 8040, .top = 7920, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 10, .left = 7080, .top = 7920, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 9, .left = 6000, .top = 7920, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 8, .left = 5040, .top = 7920, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 7, .left = 8040, .top = 6840, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 6, .left = 7080, .top = 6840, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 5, .left = 6000, .top = 6840, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 4, .left = 5040, .top = 6840, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 3, .left = 8040, .top = 5760, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 2, .left = 7080, .top = 5760, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 1, .left = 6000, .top = 5760, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x80000007, .font = WindowFont, .value = 0},
    {.kind = Kind::OptionButton, .name = controlName::Option1, .index = 0, .left = 5040, .top = 5760, .width = 255, .height = 210, .caption = "Option1", .backColor = 0x00000000, .font = WindowFont, .value = 0},
    {.kind = Kind::CommandButton, .name = controlName::Command26, .left = 10080, .top = 7080, .width = 255, .height = 615, .caption = ">", .backColor = colour::ButtonFace, .font = WindowFont, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command25, .left = 9480, .top = 7080, .width = 255, .height = 615, .caption = "<", .backColor = colour::ButtonFace, .font = WindowFont, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command24, .left = 9720, .top = 7440, .width = 375, .height = 255, .caption = "v", .backColor = colour::ButtonFace, .font = WindowFont, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command23, .left = 9720, .top = 7080, .width = 375, .height = 255, .caption = "^", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::Slider, .name = controlName::Slider2, .left = 3600, .top = 6000, .width = 555, .height = 2295, .font = WindowFont, .slider = &Slider2Settings},
    {.kind = Kind::Slider, .name = controlName::Slider1, .left = 2760, .top = 6000, .width = 555, .height = 2295, .font = WindowFont, .slider = &Slider1Settings},
    {.kind = Kind::CommandButton, .name = controlName::Command22, .index = 1, .left = 12240, .top = 6360, .width = 255, .height = 210, .caption = "2", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command22, .index = 0, .left = 11880, .top = 6360, .width = 255, .height = 210, .caption = "1", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 15, .left = 10920, .top = 5880, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 14, .left = 10440, .top = 5880, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 13, .left = 9960, .top = 5880, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = {"Courier New", 6.75f, false}, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 12, .left = 9480, .top = 5880, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 11, .left = 10920, .top = 5520, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 10, .left = 10440, .top = 5520, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 9, .left = 9960, .top = 5520, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 8, .left = 9480, .top = 5520, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 7, .left = 10920, .top = 5160, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 6, .left = 10440, .top = 5160, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 5, .left = 9960, .top = 5160, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 4, .left = 9480, .top = 5160, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 3, .left = 10920, .top = 4800, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 2, .left = 10440, .top = 4800, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 1, .left = 9960, .top = 4800, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command21, .index = 0, .left = 9480, .top = 4800, .width = 375, .height = 210, .caption = "Command21", .backColor = colour::ButtonFace, .font = {"Courier New", 6.0f, false}, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command20, .left = 10200, .top = 6240, .width = 375, .height = 210, .caption = "", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command17, .left = 9480, .top = 6240, .width = 375, .height = 210, .caption = "", .backColor = colour::ButtonFace, .font = CourierNew825, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command19, .left = 10800, .top = 6240, .width = 495, .height = 255, .caption = "SYN", .backColor = 0x00E0E0E0, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CheckBox, .name = controlName::Check16, .left = 8760, .top = 8160, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check15, .left = 7800, .top = 8160, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check14, .left = 6720, .top = 8160, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check13, .left = 5760, .top = 8160, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check12, .left = 8760, .top = 7080, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check11, .left = 7800, .top = 7080, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check10, .left = 6720, .top = 7080, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check9, .left = 5760, .top = 7080, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check8, .left = 8760, .top = 6000, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check7, .left = 7800, .top = 6000, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check6, .left = 6720, .top = 6000, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check5, .left = 5760, .top = 6000, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check4, .left = 8760, .top = 4920, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check3, .left = 7800, .top = 4920, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check2, .left = 6720, .top = 4920, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CheckBox, .name = controlName::Check1, .left = 5760, .top = 4920, .width = 255, .height = 255, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .value = 0},
    {.kind = Kind::CommandButton, .name = controlName::rec, .left = 9600, .top = 8880, .width = 495, .height = 375, .caption = "", .backColor = 0x000000FF, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::stop, .left = 12240, .top = 8880, .width = 495, .height = 375, .caption = "", .backColor = 0x00000000, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command18, .left = 3000, .top = 9000, .width = 735, .height = 375, .caption = "I/O", .backColor = colour::ButtonFace, .font = {"Courier", 9.75f, true}, .style = ButtonStyle::Standard},
    {.kind = Kind::CommandButton, .name = controlName::Command16, .left = 8040, .top = 8400, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command15, .left = 7080, .top = 8400, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command14, .left = 6000, .top = 8400, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command13, .left = 5040, .top = 8400, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command12, .left = 8040, .top = 7320, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command11, .left = 7080, .top = 7320, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command10, .left = 6000, .top = 7320, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command9, .left = 5040, .top = 7320, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command8, .left = 8040, .top = 6240, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command7, .left = 7080, .top = 6240, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command6, .left = 6000, .top = 6240, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command5, .left = 5040, .top = 6240, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command4, .left = 8040, .top = 5160, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command3, .left = 7080, .top = 5160, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command2, .left = 6000, .top = 5160, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::bCommand2, .left = 3720, .top = 4560, .width = 375, .height = 195, .caption = "", .backColor = colour::ButtonFace, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::bCommand1, .left = 2760, .top = 4560, .width = 375, .height = 195, .caption = "", .backColor = colour::ButtonFace, .font = SansSerif825, .style = ButtonStyle::Graphical},
    {.kind = Kind::CommandButton, .name = controlName::Command1, .left = 5040, .top = 5160, .width = 855, .height = 855, .caption = "", .backColor = 0x80000007, .font = SansSerif825, .style = ButtonStyle::Graphical},
    // Drawn on the window's surface, topmost first: the pan marker lies over the pan scale.
    {.kind = Kind::Label, .name = controlName::Label2, .left = 11640, .top = 7200, .width = 135, .height = 255, .caption = " ", .backColor = 0x00808080, .foreColor = 0x00000000, .font = {"Arial", 8.25f, true}, .backStyle = Label::Opaque},
    {.kind = Kind::Line, .name = controlName::Line2, .x1 = 10680, .y1 = 7320, .x2 = 12720, .y2 = 7320, .borderColor = colour::WindowText, .borderWidth = 1},
    {.kind = Kind::Label, .name = controlName::Label1, .left = 4800, .top = 3840, .width = 1575, .height = 255, .caption = "", .backColor = 0x00000000, .foreColor = 0x000000FF, .font = WindowFont, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label4, .left = 7440, .top = 3840, .width = 1935, .height = 255, .caption = "", .backColor = 0x00000000, .foreColor = 0x00C0C0C0, .font = CourierNew825, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 0, .left = 5040, .top = 4920, .width = 735, .height = 135, .caption = "Pad 1 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 1, .left = 6000, .top = 4920, .width = 735, .height = 135, .caption = "Pad 2 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 2, .left = 7080, .top = 4920, .width = 735, .height = 135, .caption = "Pad 3 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 3, .left = 8040, .top = 4920, .width = 735, .height = 135, .caption = "Pad 4 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 4, .left = 6000, .top = 7080, .width = 735, .height = 135, .caption = "Pad 10 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 5, .left = 8040, .top = 6000, .width = 735, .height = 135, .caption = "Pad 8 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 6, .left = 6000, .top = 6000, .width = 735, .height = 135, .caption = "Pad 6 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 7, .left = 7080, .top = 6000, .width = 735, .height = 135, .caption = "Pad 7 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 8, .left = 5040, .top = 6000, .width = 735, .height = 135, .caption = "Pad 5 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 9, .left = 5040, .top = 7080, .width = 735, .height = 135, .caption = "Pad 9 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 10, .left = 7080, .top = 7080, .width = 735, .height = 135, .caption = "Pad 11 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 11, .left = 8040, .top = 7080, .width = 735, .height = 135, .caption = "Pad 12 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 12, .left = 5040, .top = 8160, .width = 735, .height = 135, .caption = "Pad 13 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 13, .left = 6000, .top = 8160, .width = 735, .height = 135, .caption = "Pad 14 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 14, .left = 7080, .top = 8160, .width = 735, .height = 135, .caption = "Pad 15 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Label, .name = controlName::Label3, .index = 15, .left = 8040, .top = 8160, .width = 735, .height = 135, .caption = "Pad 16 loop", .backColor = 0x00000000, .foreColor = 0x008080FF, .font = {"MS Serif", 6.0f, false}, .backStyle = Label::Opaque},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 0, .x1 = 5400, .y1 = 3000, .x2 = 5400, .y2 = 3500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 1, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 2, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 3, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 600, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 4, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 600, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 5, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 6, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 7, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 8, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 9, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 10, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 11, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 12, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 13, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 14, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Line, .name = controlName::Line1, .index = 15, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 500, .borderColor = 0x000000FF, .borderWidth = 2},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 0, .left = 10250, .top = 2880, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 1, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 2, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 3, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 4, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 5, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 6, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 7, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 8, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 9, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 10, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 11, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 12, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 13, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 14, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
    {.kind = Kind::Shape, .name = controlName::Shape1, .index = 15, .left = 0, .top = 0, .width = 45, .height = 105, .backColor = 0x0000FF00, .backStyle = Shape::Opaque, .fillStyle = Shape::FillSolid, .fillColor = 0x0000FF00, .borderColor = 0x0000FF00},
};
// clang-format on

constexpr StoredWindow Window{
    "       ", 0x00FF8080, 0, false, false, 13380, 10020, 3, WindowFont, "panel.jpg", "icon.png",
};

// clang-format off
constexpr StoredPlayer Players[] = {
    {controlName::WindowsMediaPlayer1, 0, 0, 375, 375},      {controlName::WindowsMediaPlayer2, 480, 0, 495, 375},
    {controlName::WindowsMediaPlayer3, 1080, 0, 375, 375},   {controlName::WindowsMediaPlayer4, 1560, 0, 375, 375},
    {controlName::WindowsMediaPlayer5, 2040, 0, 495, 375},   {controlName::WindowsMediaPlayer6, 2640, 0, 495, 375},
    {controlName::WindowsMediaPlayer7, 3240, 0, 495, 375},   {controlName::WindowsMediaPlayer8, 3840, 0, 495, 495},
    {controlName::WindowsMediaPlayer9, 4560, 0, 615, 495},   {controlName::WindowsMediaPlayer10, 5400, 0, 615, 375},
    {controlName::WindowsMediaPlayer11, 6240, 0, 615, 375},  {controlName::WindowsMediaPlayer12, 120, 600, 615, 495},
    {controlName::WindowsMediaPlayer13, 960, 600, 495, 495}, {controlName::WindowsMediaPlayer14, 1680, 600, 615, 495},
    {controlName::WindowsMediaPlayer15, 2520, 600, 495, 375}, {controlName::WindowsMediaPlayer16, 3240, 720, 495, 375},
    {controlName::WindowsMediaPlayer17, 4080, 720, 495, 495}, {controlName::WindowsMediaPlayer18, 4800, 600, 495, 495},
};
// clang-format on

constexpr StoredPlayerSettings PlayerSettings{"", 1.0, 0, 50, 1, true, false, false, "full"};

// A single record filled by position. The five leading strings sit side by side, so a member added
// or moved among them in StoredDialog shifts the meaning of the later values without a compile
// error as long as the types still convert; change the declaration and this line together. Unlike
// the rows of Controls, Players and the timer record, it carries no controlName entry, so whoever
// reads it must already know which object it belongs to.
constexpr StoredDialog Dialog{"", "", "", "", "", 0, 260, false};

// The timer has a record of its own because it has none of the geometry, font or colour that a row
// of Controls describes, and no row there carries its name. The name comes first, as in the
// Players rows, and links the values to the control they are meant for.
constexpr StoredTimer TimerRecord{controlName::Timer1, 1000, true};

}  // namespace

// Hands out the whole control table as a read-only view, without copying a row. The order of the
// rows is part of the data: windowed controls come first, then the drawn ones, each group topmost
// first, so a caller that sorts or regroups them loses the stacking. For example, Option1(0)
// covers 5040 to 5295 across and 5760 to 5970 down, wholly inside Command1 at 5040 to 5895 and
// 5160 to 6015. It is visible and clickable only because its row stands before that of Command1.
std::span<const StoredControl> storedControls()
{
    // The array converts to a span that takes its length from the array type, so a new row needs
    // no count to be updated; at present it gives 133 rows, 81 windowed followed by 52 drawn. The
    // span stays valid for the whole run because Controls has static storage. Controls is declared
    // const, while the other records here are constexpr, so the compiler does not guarantee that
    // it is filled before the static initialisers of other source files run. Call this from main
    // onwards, not from such an initialiser.
    return Controls;
}
// Gives the one record for the window itself, apart from the controls on it. Returning a reference
// means every call yields the same object, so callers may keep its address but cannot alter it.
// The stored rows of Controls reach at most 12855 across (Command27, 12480 + 375) and 9375 down
// (Command18, 9000 + 375), both below the 13380 and 10020 held here. Compare against those figures
// when a control is moved outwards.
const StoredWindow& storedWindow()
{
    // Window has internal linkage, so this function is the only way for other source files to
    // reach it. It is a compile-time constant, which makes the reference usable at any moment,
    // even while other static objects are still being built. The caption in it is seven blanks
    // rather than an empty string, so a test for emptiness does not treat it as missing.
    return Window;
}
// Lists the media players in ascending order of their names: element 0 is WindowsMediaPlayer1 and
// element 17 is WindowsMediaPlayer18, so element n holds player n + 1. Element 11, for instance,
// is WindowsMediaPlayer12, stored with 120, 600, 615, 495. Keep that order when editing, since the
// rows are printed two to a line and a swap is easy to overlook. The rows hold only a name and
// four numbers; settings are kept apart, in the record from storedPlayerSettings().
std::span<const StoredPlayer> storedPlayers()
{
    // As with the control table, the length of 18 follows from the array and the rows are viewed
    // in place. The view refers to constants, so nobody has to release it and it may be kept for
    // the whole run.
    return Players;
}
// One record serves for all the players: the rows of Players have no settings of their own and no
// link to a different record. A change to PlayerSettings therefore applies to whichever players a
// caller sets up from it, and giving one player a different start value would need a new member in
// StoredPlayer or a special case in the caller.
const StoredPlayerSettings& storedPlayerSettings()
{
    // The record is built by position from values of several kinds, among them two neighbouring
    // false flags that can be exchanged without any visible effect until one of them is changed.
    // Check the member order of StoredPlayerSettings before editing either.
    return PlayerSettings;
}
// Returns the stored start values for the dialog. They are constants, so anything chosen while the
// program runs has to be kept elsewhere; reading this again later gives the start values back, not
// the latest ones.
const StoredDialog& storedDialog()
{
    // A reference to a constant with static storage, so it never dangles and is the same on each
    // call. Binding it to a plain auto variable makes a copy, which the caller may then change
    // without touching the stored record.
    return Dialog;
}
// Returns the stored start values for Timer1. The record only describes the timer: reading it
// starts nothing, and the true in it takes effect only when a caller applies it to the actual
// control.
const StoredTimer& storedTimer()
{
    // The constant is called TimerRecord, while the other single records have the same name as
    // their accessor without the prefix, so a search for a constant named Timer will not find it.
    // Like them it is constant from compile time and cannot be reached from other source files
    // except through its accessor.
    return TimerRecord;
}

}  // namespace pad
