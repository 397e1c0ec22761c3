// SPDX-License-Identifier: GPL-3.0-or-later
// Pad triggering: the sixteen pad toggles, the two background pads, "SYN", the loop-flag buttons and the
// one-second tick. A pad plays exactly when its button is red; nothing else stores it. The colour always changes
// before the player is called.
#include <array>

#include "panel/form1.h"

namespace pad {

namespace {

void togglePad(Form1& form, int index)
{
    CommandButton& button = form.padButton(index);
    MediaPlayer& player = form.padPlayer(index);
    PlayTiming& timing = form.timing();
    // A press on a pad that waits cancels its start, or stops it at once rather than on the boundary.
    if (player.startWaiting() || player.stopWaiting()) {
        button.setBackColor(colour::Black);
        player.close();
        return;
    }
    if (button.BackColor() == colour::Red) {
        // A playing loop ends on the grid; a one-shot is played by hand and stops at once.
        const double beat = timing.nextBoundary();
        if (beat >= 0.0 && player.settings.getMode("loop")) {
            player.closeAt(beat, timing.quantum());
            form.BlinkTimer.setEnabled(true);
            return;
        }
        button.setBackColor(colour::Black);
        player.close();
        return;
    }
    button.setBackColor(colour::Red);
    // The loop flag counts only at the start: a greyed box (2) loops too.
    const bool loop = form.loopCheckBox(index).Value() != 0;
    const double beat = timing.nextBoundary();
    if (beat >= 0.0 && loop) {
        player.settings.setMode("loop", true);
        player.setURLAt(form.PadSample(index), beat, timing.quantum());
        form.BlinkTimer.setEnabled(true);
        return;
    }
    player.setURL(form.PadSample(index));
    player.settings.setMode("loop", loop);
}

// Background pads always loop; a start waits for the grid like a loop's, a stop is at once. Stopped, they go back to the button face, not black.
void toggleBackgroundPad(Form1& form, int index)
{
    CommandButton& button = form.backgroundButton(index);
    MediaPlayer& player = form.backgroundPlayer(index);
    if (player.startWaiting()) {
        button.setBackColor(colour::ButtonFace);
        player.close();
        return;
    }
    if (button.BackColor() != colour::Red) {
        button.setBackColor(colour::Red);
        const double beat = form.timing().nextBoundary();
        player.settings.setMode("loop", true);
        if (beat >= 0.0) {
            player.setURLAt(form.BackgroundSample(index), beat, form.timing().quantum());
            form.BlinkTimer.setEnabled(true);
        } else {
            player.setURL(form.BackgroundSample(index));
        }
        return;
    }
    button.setBackColor(colour::ButtonFace);
    player.close();
}

void setEveryLoopFlag(Form1& form, std::int16_t value)
{
    for (int index = 0; index <= 15; ++index)
        form.loopCheckBox(index).setValue(value);
}

}  // namespace

// clang-format off
void Form1::Command1_Click() { togglePad(*this, 0); }
void Form1::Command2_Click() { togglePad(*this, 1); }
void Form1::Command3_Click() { togglePad(*this, 2); }
void Form1::Command4_Click() { togglePad(*this, 3); }
void Form1::Command5_Click() { togglePad(*this, 4); }
void Form1::Command6_Click() { togglePad(*this, 5); }
void Form1::Command7_Click() { togglePad(*this, 6); }
void Form1::Command8_Click() { togglePad(*this, 7); }
void Form1::Command9_Click() { togglePad(*this, 8); }
void Form1::Command10_Click() { togglePad(*this, 9); }
void Form1::Command11_Click() { togglePad(*this, 10); }
void Form1::Command12_Click() { togglePad(*this, 11); }
void Form1::Command13_Click() { togglePad(*this, 12); }
void Form1::Command14_Click() { togglePad(*this, 13); }
void Form1::Command15_Click() { togglePad(*this, 14); }
void Form1::Command16_Click() { togglePad(*this, 15); }
// clang-format on

void Form1::bCommand1_Click()
{
    toggleBackgroundPad(*this, 0);
}
void Form1::bCommand2_Click()
{
    toggleBackgroundPad(*this, 1);
}

void Form1::Command17_Click()
{
    setEveryLoopFlag(*this, CheckBox::Checked);
}

void Form1::Command20_Click()
{
    setEveryLoopFlag(*this, CheckBox::Unchecked);
}

// Its own colour alternates on every press and says nothing about the pads. Each pad is toggled on its own
// state, exactly as if it had been clicked, in pad order; the background pads are left alone.
void Form1::Command19_Click()
{
    if (Command19.BackColor() == colour::LightGrey)
        Command19.setBackColor(colour::Red);
    else
        Command19.setBackColor(colour::LightGrey);
    static constexpr std::array<void (Form1::*)(), 16> toggles{
        &Form1::Command1_Click,  &Form1::Command2_Click,  &Form1::Command3_Click,  &Form1::Command4_Click,
        &Form1::Command5_Click,  &Form1::Command6_Click,  &Form1::Command7_Click,  &Form1::Command8_Click,
        &Form1::Command9_Click,  &Form1::Command10_Click, &Form1::Command11_Click, &Form1::Command12_Click,
        &Form1::Command13_Click, &Form1::Command14_Click, &Form1::Command15_Click, &Form1::Command16_Click,
    };
    for (auto toggle : toggles)
        (this->*toggle)();
}

// A finished one-shot reads Stopped and turns black within a tick; a looping pad never reads it, and the
// background players are never asked, so a background pad stays red until it is clicked.
void Form1::Timer1_Timer()
{
    recordingClockStep();
    for (int index = 0; index <= 15; ++index)
        if (padPlayer(index).playState() == MediaPlayer::Stopped)
            padButton(index).setBackColor(colour::Black);
}

// A waiting pad alternates red and its stopped colour on each step; once its start has sounded it shows red, once
// its stop has come the stopped colour. The controller's lights follow the button and so blink with it. The timer
// runs only while something waits, so that an idle panel is not woken eight times a second.
void Form1::BlinkTimer_Timer()
{
    m_blinkLit = !m_blinkLit;
    bool any = false;
    for (int index = 0; index < 18; ++index) {
        const bool pad = index < 16;
        CommandButton& button = pad ? padButton(index) : backgroundButton(index - 16);
        MediaPlayer& player = pad ? padPlayer(index) : backgroundPlayer(index - 16);
        const OleColor off = pad ? colour::Black : colour::ButtonFace;
        const bool waiting = player.startWaiting() || player.stopWaiting();
        if (waiting) {
            button.setBackColor(m_blinkLit ? colour::Red : off);
        } else if (m_blinking[static_cast<std::size_t>(index)]) {
            button.setBackColor(player.playState() == MediaPlayer::Playing ? colour::Red : off);
        }
        m_blinking[static_cast<std::size_t>(index)] = waiting;
        any = any || waiting;
    }
    if (!any)
        BlinkTimer.setEnabled(false);
}

}  // namespace pad
