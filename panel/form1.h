#pragma once
// The panel's only window. It owns every piece of state of the run: the recorder's clock and file name, the pad
// bank, and the controls themselves, built hidden from the stored layout. Every handler runs on the UI thread, one
// at a time; handlers call each other directly. Handlers are defined in the folder of the subsystem they belong
// to: pads/, recorder/, mixer/, and panel/ for the window and the mix display.

#include <cstdint>
#include <string>

#include "panel/fixed_array.h"
#include "platform/media_player.h"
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

    // The controls, by the names of the stored layout.
    CommandButton Command1;
    CommandButton Command2;
    CommandButton Command3;
    CommandButton Command4;
    CommandButton Command5;
    CommandButton Command6;
    CommandButton Command7;
    CommandButton Command8;
    CommandButton Command9;
    CommandButton Command10;
    CommandButton Command11;
    CommandButton Command12;
    CommandButton Command13;
    CommandButton Command14;
    CommandButton Command15;
    CommandButton Command16;
    CheckBox Check1;
    CheckBox Check2;
    CheckBox Check3;
    CheckBox Check4;
    CheckBox Check5;
    CheckBox Check6;
    CheckBox Check7;
    CheckBox Check8;
    CheckBox Check9;
    CheckBox Check10;
    CheckBox Check11;
    CheckBox Check12;
    CheckBox Check13;
    CheckBox Check14;
    CheckBox Check15;
    CheckBox Check16;
    ControlArray<Label> Label3{"Label3", 16};
    ControlArray<OptionButton> Option1{"Option1", 16};
    ControlArray<CommandButton> Command21{"Command21", 16};
    ControlArray<CommandButton> Command22{"Command22", 2};
    CommandButton bCommand1;
    CommandButton bCommand2;
    CommandButton Command17;
    CommandButton Command19;
    CommandButton Command20;
    CommandButton Command23;
    CommandButton Command24;
    CommandButton Command25;
    CommandButton Command26;
    Slider Slider1;
    Slider Slider2;
    CommandButton rec;
    CommandButton stop;
    CommandButton Command27;
    CommandButton Command18;
    Label Label1;
    Label Label4;
    Label Label2;
    Line Line2;
    ControlArray<Line> Line1{"Line1", 16};
    ControlArray<Shape> Shape1{"Shape1", 16};
    MediaPlayer WindowsMediaPlayer1;
    MediaPlayer WindowsMediaPlayer2;
    MediaPlayer WindowsMediaPlayer3;
    MediaPlayer WindowsMediaPlayer4;
    MediaPlayer WindowsMediaPlayer5;
    MediaPlayer WindowsMediaPlayer6;
    MediaPlayer WindowsMediaPlayer7;
    MediaPlayer WindowsMediaPlayer8;
    MediaPlayer WindowsMediaPlayer9;
    MediaPlayer WindowsMediaPlayer10;
    MediaPlayer WindowsMediaPlayer11;
    MediaPlayer WindowsMediaPlayer12;
    MediaPlayer WindowsMediaPlayer13;
    MediaPlayer WindowsMediaPlayer14;
    MediaPlayer WindowsMediaPlayer15;
    MediaPlayer WindowsMediaPlayer16;
    MediaPlayer WindowsMediaPlayer17;
    MediaPlayer WindowsMediaPlayer18;
    CommonDialog CommonDialog1;
    Timer Timer1;

    // Events. Load runs once, after construction and before any other handler.
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void bCommand1_Click();
    void bCommand2_Click();
    void Command17_Click();
    void Command19_Click();
    void Command20_Click();
    void Timer1_Timer();
    void Option1_Click(std::int16_t Index);
    void Command23_Click();
    void Command24_Click();
    void Command25_Click();
    void Command26_Click();
    void Slider2_MouseUp(std::int16_t Button, std::int16_t Shift, float x, float y);
    void Command21_Click(std::int16_t Index);
    void Command22_Click(std::int16_t Index);
    void rec_Click();
    void stop_Click();
    void Slider1_MouseUp(std::int16_t Button, std::int16_t Shift, float x, float y);
    void Command27_Click();
    void Command18_Click();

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

    ProgramServices& program() { return m_program; }

private:
    void buildFromStoredLayout();
    void applyStored(const StoredControl& stored);
    Control& storedControl(const StoredControl& stored);
    void wireEvents();
    // The recording clock (recorder/): the tick's first step; it changes something only while recording.
    void recordingClockStep();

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

    ProgramServices& m_program;
    OptionGroup m_optionGroup;
};

}  // namespace pad
