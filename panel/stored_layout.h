// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window as it is created: every control with the properties it carries before Load runs. Form1 builds its
// controls from these records; nothing else reads them.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/toolkit/colour.h"
#include "platform/toolkit/command_button.h"
#include "platform/toolkit/text_font.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/shape.h"
#include "platform/toolkit/slider.h"

namespace pad {

struct StoredFont {
    std::string_view name;
    float size;
    bool bold;
    TextFont toFont() const { return {std::string(name), size, bold}; }
};

inline constexpr StoredFont WindowFont{"Arial", 8.25f, false};

struct StoredSliderSettings {
    std::int32_t min, max, value, smallChange, largeChange, tickFrequency;
    Slider::TickStyle tickStyle;
    Slider::Orientation orientation;
    bool selectRange;
};

// One visible control. Lines use x1 .. y2 instead of the box; fields a kind does not have keep their defaults.
struct StoredControl {
    enum class Kind { CommandButton, CheckBox, OptionButton, Label, Line, Shape, Slider };
    Kind kind;
    std::string_view name;
    int index = -1;  // the element's index in its control array, -1 for a single control
    float left = 0, top = 0, width = 0, height = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string_view caption = "";
    OleColor backColor = colour::ButtonFace;
    OleColor foreColor = colour::ButtonText;
    StoredFont font = WindowFont;
    ButtonStyle style = ButtonStyle::Standard;
    std::int16_t value = 0;  // check box Value; option button 1 for selected
    std::int16_t backStyle = Label::Opaque;
    std::int16_t fillStyle = Shape::FillTransparent;
    OleColor fillColor = colour::Black;
    OleColor borderColor = colour::WindowText;
    std::int16_t borderWidth = 1;
    const StoredSliderSettings* slider = nullptr;
};

struct StoredWindow {
    std::string_view caption;
    OleColor backColor;
    std::int16_t borderStyle;
    bool maxButton, minButton;
    float clientWidth, clientHeight;
    std::int16_t startUpPosition;
    StoredFont font;
    std::string_view picture;  // file beside the program
    std::string_view icon;
};

struct StoredPlayer {
    std::string_view name;
    float left, top, width, height;
};

// What all eighteen players carry.
struct StoredPlayerSettings {
    std::string_view url;
    double rate;
    int balance, volume, playCount;
    bool autoStart, mute, enableErrorDialogs;
    std::string_view uiMode;
};

struct StoredDialog {
    std::string_view title, filter, initDir, fileName, defaultExt;
    std::int32_t flags;
    std::int16_t maxFileSize;
    bool cancelError;
};

struct StoredTimer {
    std::string_view name;
    std::int32_t interval;
    bool enabled;
};

// The visible controls: windowed ones topmost first, then the drawn ones topmost first.
std::span<const StoredControl> storedControls();
const StoredWindow& storedWindow();
std::span<const StoredPlayer> storedPlayers();
const StoredPlayerSettings& storedPlayerSettings();
const StoredDialog& storedDialog();
const StoredTimer& storedTimer();

}  // namespace pad
