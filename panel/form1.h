// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's only window. It owns every piece of state of the run: the recorder's clock and file name, the pad
// bank, and the controls themselves, built hidden from the stored layout. Every handler runs on the UI thread, one
// at a time; handlers call each other directly. Handlers are defined in the folder of the subsystem they belong
// to: pads/, recorder/, mixer/, and panel/ for the window and the mix display.

#include <array>
#include <cstdint>
#include <string>

#include "panel/control_table.h"
#include "panel/fixed_array.h"
#include "platform/mci/record_source.h"
#include "platform/api/media_player.h"
#include "platform/api/play_timing.h"
#include "platform/toolkit/check_box.h"
#include "platform/toolkit/command_button.h"
#include "platform/toolkit/common_dialog.h"
#include "platform/toolkit/control_array.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/line.h"
#include "platform/toolkit/option_button.h"
#include "platform/toolkit/shape.h"
#include "platform/toolkit/slider.h"
#include "platform/toolkit/timer.h"

namespace pad {

class AudioEngine;
class ProgramServices;
struct StoredControl;

class Form1 : public Form {
public:
    // Builds the window and its controls from the stored layout, hidden, with every event wired. Load has not run.
    Form1(AudioEngine& engine, ProgramServices& program);
    ~Form1() override;

    // The recorder's state.
    std::string RecordFileName;
    std::int16_t RecSeconds = 0;
    std::int16_t RecMinutes = 0;

    // The pad bank, zero-filled and empty until Load.
    FixedArray<std::int16_t, 16> PadBalance;
    FixedArray<std::int16_t, 16> PadVolume;
    FixedArray<std::int16_t, 16> PanLampLeft;
    std::int16_t SelectedPad = 0;
    FixedArray<std::string, 16> PadSample;
    FixedArray<std::string, 2> BackgroundSample;

    // The controls, by the names of the stored layout, as panel/control_table.h lists them with their roles.
#define PAD_DECLARE_CONTROL(kind, name, ...) kind name;
#define PAD_DECLARE_ARRAY(kind, name, count, ...) ControlArray<kind> name{#name, count};
#define PAD_DECLARE_PLAYER(name, ...) MediaPlayer name;
    PAD_FORM1_CONTROLS(PAD_DECLARE_CONTROL, PAD_DECLARE_ARRAY, PAD_DECLARE_PLAYER)
#undef PAD_DECLARE_CONTROL
#undef PAD_DECLARE_ARRAY
#undef PAD_DECLARE_PLAYER

    // Events. Load runs once, after construction and before any other handler.
    void Form_Load();
    // One handler for each control event that the table names; a control array's handler takes the element's index.
#define PAD_HANDLER_Click(handler) void handler();
#define PAD_HANDLER_Timer(handler) void handler();
#define PAD_HANDLER_MouseUp(handler) void handler(std::int16_t Button, std::int16_t Shift, float x, float y);
#define PAD_HANDLER_None(handler)
#define PAD_INDEX_HANDLER_Click(handler) void handler(std::int16_t Index);
#define PAD_INDEX_HANDLER_None(handler)
#define PAD_DECLARE_HANDLER(kind, name, family, event, handler, ...) PAD_HANDLER_##event(handler)
#define PAD_DECLARE_INDEX_HANDLER(kind, name, count, event, handler, ...) PAD_INDEX_HANDLER_##event(handler)
#define PAD_NO_HANDLER(...)
    PAD_FORM1_CONTROLS(PAD_DECLARE_HANDLER, PAD_DECLARE_INDEX_HANDLER, PAD_NO_HANDLER)
#undef PAD_HANDLER_Click
#undef PAD_HANDLER_Timer
#undef PAD_HANDLER_MouseUp
#undef PAD_HANDLER_None
#undef PAD_INDEX_HANDLER_Click
#undef PAD_INDEX_HANDLER_None
#undef PAD_DECLARE_HANDLER
#undef PAD_DECLARE_INDEX_HANDLER
#undef PAD_NO_HANDLER

    // Routines of the form.
    void FindSelectedPad();
    void ApplyPadVolume();
    void ApplyPadBalance();
    void ShowPadBalance();
    bool SetVolume(std::int32_t VolumeLevel);
    void RecordWave(float BitRate, float Channels, std::int32_t SamplesPerSeconds);
    void stoprec();

    // The window operations: fit and show (seven steps, each dropped on failure without stopping the rest),
    // minimise, quit (ends at once).
    void fitAndShow();
    void minimise();
    void quit();

    // The fixed correspondence of a pad (index 0..15) or background pad (index 0..1) to its controls and player.
    CommandButton& padButton(int index);
    CheckBox& loopCheckBox(int index);
    MediaPlayer& padPlayer(int index);
    CommandButton& backgroundButton(int index);
    MediaPlayer& backgroundPlayer(int index);
    MediaPlayer& player(int number);  // WindowsMediaPlayer1 .. WindowsMediaPlayer18

    // The other controls by their role on the panel (panel/control_table.h lists every one).
    // clang-format off
    OptionButton& padSelector(int index) { return Option1(index); }
    CommandButton& samplePicker(int index) { return Command21(index); }
    CommandButton& backgroundPicker(int index) { return Command22(index); }
    Line& volumeBar(int index) { return Line1(index); }
    Shape& panLamp(int index) { return Shape1(index); }
    CommandButton& loopAllButton() { return Command17; }
    CommandButton& loopNoneButton() { return Command20; }
    CommandButton& playAllButton() { return Command19; }
    CommandButton& volumeUpButton() { return Command23; }
    CommandButton& volumeDownButton() { return Command24; }
    CommandButton& balanceLeftButton() { return Command25; }
    CommandButton& balanceRightButton() { return Command26; }
    Slider& masterSlider() { return Slider1; }
    Slider& padVolumeSlider() { return Slider2; }
    CommandButton& recordButton() { return rec; }
    CommandButton& stopButton() { return stop; }
    CommandButton& minimiseButton() { return Command27; }
    CommandButton& powerButton() { return Command18; }
    Label& savingNotice() { return Label1; }
    Label& recordingClock() { return Label4; }
    Label& panMarker() { return Label2; }
    Line& panScale() { return Line2; }
    // clang-format on

    ProgramServices& program()
    {
        return m_program;
    }

    // Playing in time: the tempo, the grid that loops start on, the Link session (platform/api/play_timing.h).
    PlayTiming& timing()
    {
        return m_timing;
    }
    // Blinks the pads whose start or stop waits for its beat, four times a second, and settles their colour once
    // it has come (pads/pad_triggering.cpp). Not in the stored layout: the program drives it with a view of its own.
    Timer BlinkTimer;
    void BlinkTimer_Timer();
    static constexpr std::int32_t BlinkInterval = 125;
    // The recorder's source (recorder/record_source_choice.cpp): what the next take records.
    RecordSource recordSourceChoice() const;
    void chooseRecordSource(RecordSource source);

private:
    void buildFromStoredLayout();
    void applyStored(const StoredControl& stored);
    Control& storedControl(const StoredControl& stored);
    void wireEvents();
    // Every control's name and description for screen readers (panel/screen_reader_names.cpp).
    void nameForScreenReaders();
    // The recording clock (recorder/): the tick's first step; it changes something only while recording.
    void recordingClockStep();
    // (recorder/) While recording: when the take's file has refused a write (a full disk), goes idle and tells
    // the player at once, once, how long the take is and where it is kept; true then.
    bool recordingStoppedByItsFile();

    // Signed 16-bit arithmetic of the pad bank and the mix display (pads/int16_arithmetic.cpp): a result outside
    // -32768..32767 is an error, never a wrap-around; it throws std::overflow_error, which no handler traps.
    static std::int16_t add16(int a, int b);
    static std::int16_t sub16(int a, int b);
    static std::int16_t mul16(int a, int b);
    static std::int16_t abs16(int a);
    static std::int16_t narrow16(std::int32_t a);
    // To the nearest integer, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
    static std::int16_t round16(double value);

    // The steps that "^" and "v", and "<" and ">", share (pads/mix_editing.cpp).
    void stepVolume(int delta);
    void stepBalance(int delta);

    // The mix display's start-up and update steps (panel/mix_display.cpp).
    void placeVolumeBar(std::int16_t index);
    void fillPanLampLeft(std::int16_t index);
    void placePanLampLeft(std::int16_t index);
    void placePanLampTop(std::int16_t index);
    void redrawVolumeBar();
    void movePanMarker(std::int16_t index);

    // The families of the control list, in pad order (panel/form1.cpp fills them).
    void collectFamilies();
    std::array<CommandButton*, 16> m_padButtons{};
    std::array<CheckBox*, 16> m_loopCheckBoxes{};
    std::array<CommandButton*, 2> m_backgroundButtons{};

    ProgramServices& m_program;
    OptionGroup m_optionGroup;
    PlayTiming m_timing;
    // The pads (0..15) and background pads (16, 17) shown blinking at the last step, and the phase of the blink.
    std::array<bool, 18> m_blinking{};
    bool m_blinkLit = false;
};

}  // namespace pad
