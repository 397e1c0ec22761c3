// SPDX-License-Identifier: GPL-3.0-or-later
// Pad mix editing: the selected pad's volume ("^", "v", Slider2) and balance ("<", ">"). Every edit first finds
// the selected pad from the option buttons, so a change of selection is caught up with here, not when it happens.
// Each change goes at once to the pad's own player and to the mix display.
#include "panel/form1.h"

namespace pad {

void Form1::FindSelectedPad()
{
    const std::int16_t last = sub16(Option1.Count(), 1);
    for (std::int16_t i = 0; i <= last; ++i) {
        if (Option1(i).Value()) {
            SelectedPad = i;
            return;
        }
    }
    // None selected: the previous selection stands.
}

void Form1::ApplyPadVolume()
{
    padPlayer(SelectedPad).settings.setVolume(PadVolume(SelectedPad));
    redrawVolumeBar();
}

void Form1::ApplyPadBalance()
{
    padPlayer(SelectedPad).settings.setBalance(PadBalance(SelectedPad));
    ShowPadBalance();
}

// The volume goes to the player also when the clamp left it unchanged. The slider then shows the volume in tenths,
// upside down (Value 0 is the top, volume 100); a half tenth goes to the even neighbour.
void Form1::stepVolume(int delta)
{
    FindSelectedPad();
    PadVolume(SelectedPad) = add16(PadVolume(SelectedPad), delta);
    if (PadVolume(SelectedPad) > 100)
        PadVolume(SelectedPad) = 100;
    if (PadVolume(SelectedPad) < 0)
        PadVolume(SelectedPad) = 0;
    ApplyPadVolume();
    Slider2.setValue(abs16(sub16(round16(PadVolume(SelectedPad) / 10.0), 10)));
}

// Neither balance button touches the slider.
void Form1::stepBalance(int delta)
{
    FindSelectedPad();
    PadBalance(SelectedPad) = add16(PadBalance(SelectedPad), delta);
    if (PadBalance(SelectedPad) < -100)
        PadBalance(SelectedPad) = -100;
    if (PadBalance(SelectedPad) > 100)
        PadBalance(SelectedPad) = 100;
    ApplyPadBalance();
}

void Form1::Command23_Click()
{
    stepVolume(1);
}

void Form1::Command24_Click()
{
    stepVolume(-1);
}

void Form1::Command25_Click()
{
    stepBalance(-10);
}

void Form1::Command26_Click()
{
    stepBalance(10);
}

// Any mouse button's release has the same effect, whatever the shift state and place. The slider is read before
// the selection is refreshed, and its own handler never moves it.
void Form1::Slider2_MouseUp(std::int16_t, std::int16_t, float, float)
{
    const std::int16_t steps = abs16(sub16(narrow16(Slider2.Value()), 10));
    FindSelectedPad();
    PadVolume(SelectedPad) = mul16(steps, 10);
    ApplyPadVolume();
}

}  // namespace pad
