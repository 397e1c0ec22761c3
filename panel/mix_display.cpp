// SPDX-License-Identifier: GPL-3.0-or-later
// The mix display: a red volume bar per pad, the pan marker on the pan scale for the selected pad's balance, and a
// green pan lamp per pad shifted by its own balance. Positions are twips, computed in checked 16-bit arithmetic.
#include <array>

#include "panel/form1.h"

namespace pad {

namespace {

// The lamps stand in a 4 x 4 grid like the pads; the rows are not evenly spaced.
constexpr std::array<std::int16_t, 4> PanLampRowTop{2870, 3045, 3215, 3385};
constexpr std::int16_t PanLampFirstColumn = 10250;
constexpr std::int16_t PanLampColumnStep = 650;
constexpr std::int16_t PanMarkerCentre = 11640;

}  // namespace

// Start-up: the bars stand side by side, 200 twips apart, from 3500 up to 3000, the height for volume 50.
void Form1::placeVolumeBar(std::int16_t index)
{
    Line1(index).setX1(add16(5400, mul16(200, index)));
    Line1(index).setX2(add16(5400, mul16(200, index)));
    Line1(index).setY1(3000);
    Line1(index).setY2(3500);
}

// Start-up, one element at a time in ascending order: each column is 650 right of the one before it.
void Form1::fillPanLampLeft(std::int16_t index)
{
    if (index % 4 == 0)
        PanLampLeft(index) = PanLampFirstColumn;
    else
        PanLampLeft(index) = add16(PanLampLeft(sub16(index, 1)), PanLampColumnStep);
}

void Form1::placePanLampLeft(std::int16_t index)
{
    Shape1(index).setLeft(PanLampLeft(index));
}

void Form1::placePanLampTop(std::int16_t index)
{
    Shape1(index).setTop(PanLampRowTop.at(static_cast<std::size_t>(index / 4)));
}

// The bottom end never moves: the bar reaches up 10 twips per volume unit from wherever its bottom stands.
void Form1::redrawVolumeBar()
{
    const float bottom = Line1(SelectedPad).Y2();
    const std::int16_t height = mul16(10, PadVolume(SelectedPad));
    Line1(SelectedPad).setY1(bottom - static_cast<float>(height));
}

void Form1::movePanMarker(std::int16_t index)
{
    Label2.setLeft(add16(PanMarkerCentre, mul16(10, PadBalance(index))));
}

// Only the marker follows a change of selection; the lamps always show their own pads.
void Form1::Option1_Click(std::int16_t Index)
{
    movePanMarker(Index);
}

void Form1::ShowPadBalance()
{
    movePanMarker(SelectedPad);
    Shape1(SelectedPad).setLeft(add16(PanLampLeft(SelectedPad), mul16(2, PadBalance(SelectedPad))));
}

}  // namespace pad
