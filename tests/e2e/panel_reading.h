// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a person reads off the panel in a screenshot: colours at a point, the mix display's bars, marker and lamps,
// a slider's thumb, a check box's tick. Places are screen pixels; the display's places follow the start-up
// placement of the mix display (bars at x 5400 + 200 i twips from y 3500 upward, lamps in rows at 2870, 3045,
// 3215 and 3385 twips, the pan marker on the scale at y 7200).

#include <QColor>
#include <QImage>
#include <QRect>

#include <string>

namespace pad::test {

inline const QColor Red(0xFF, 0x00, 0x00);
inline const QColor LightRed(0xFF, 0x80, 0x80);
inline const QColor Black(0x00, 0x00, 0x00);
inline const QColor LightGrey(0xE0, 0xE0, 0xE0);
inline const QColor BackColour(0x80, 0x80, 0xFF);
inline const QColor MarkerGrey(0x80, 0x80, 0x80);
inline const QColor LampGreen(0x00, 0xFF, 0x00);

bool near(const QColor& a, const QColor& b, int tolerance = 0);
QColor colourAt(const QImage& image, QPoint at);
std::string describe(const QColor& colour);

// The top row of pad index i's volume bar (pure red near its x), or -1 when none shows.
int volumeBarTop(const QImage& image, int padIndex);
// Where the display draws the top of a bar for a volume (0..100), in pixels.
int volumeBarTopFor(int volume);

// The left column of the pan marker on the pan scale, or -1.
int panMarkerLeft(const QImage& image);
int panMarkerLeftFor(int balance);

// The left column of pad index i's pan lamp, found within its own column of lamps, or -1.
int panLampLeft(const QImage& image, int padIndex);
int panLampLeftFor(int padIndex, int balance);

// The middle row of a slider's thumb (the neutral near-white block on the slider's centre line), or -1.
double sliderThumbRow(const QImage& image, const QRect& slider);

// Whether a check box shows its tick: dark marks inside the white indicator box at its left.
bool isTicked(const QImage& image, const QRect& checkBox);

// Whether an option button shows the dot of the selected one in its round indicator at its left.
bool isSelected(const QImage& image, const QRect& optionButton);

// How many pixels of the box are dark (every channel below 100), and light (every channel above 200).
int darkPixels(const QImage& image, const QRect& box);
int lightPixels(const QImage& image, const QRect& box);

}  // namespace pad::test
