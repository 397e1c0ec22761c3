// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/panel_reading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pad::test {

namespace {

int pixels(double twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

constexpr int LampRowTops[] = {2870, 3045, 3215, 3385};

// The first column in [from, to] of row y that shows the colour, or -1.
int firstColumn(const QImage& image, int y, int from, int to, const QColor& colour)
{
    for (int x = std::max(from, 0); x <= to && x < image.width(); ++x)
        if (near(image.pixelColor(x, y), colour))
            return x;
    return -1;
}

}  // namespace

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor colourAt(const QImage& image, QPoint at)
{
    return image.valid(at) ? image.pixelColor(at) : QColor();
}

std::string describe(const QColor& colour)
{
    return colour.isValid() ? colour.name().toStdString() : std::string("(no picture)");
}

int volumeBarTop(const QImage& image, int padIndex)
{
    const int x = pixels(5400 + 200 * padIndex);
    // The 2-pixel pen straddles the bar's x; the blue screen around it holds no pure red.
    for (int y = pixels(2500) - 3; y <= pixels(3500) + 1; ++y)
        for (int dx = -2; dx <= 1; ++dx)
            if (image.valid(x + dx, y) && near(image.pixelColor(x + dx, y), Red))
                return y;
    return -1;
}

int volumeBarTopFor(int volume)
{
    // A flat-capped pen fills the rows whose centres lie on the line.
    return static_cast<int>(std::ceil((3500 - 10 * volume) / 15.0 - 0.5));
}

int panMarkerLeft(const QImage& image)
{
    // A row of the marker above the scale's line, from the scale's left end less the marker's travel.
    return firstColumn(image, pixels(7200 + 60), pixels(10600), pixels(12800), MarkerGrey);
}

int panMarkerLeftFor(int balance)
{
    return pixels(11640 + 10 * balance);
}

int panLampLeft(const QImage& image, int padIndex)
{
    const int rest = 10250 + 650 * (padIndex % 4);
    const int y = pixels(LampRowTops[padIndex / 4] + 52);
    return firstColumn(image, y, pixels(rest - 250), pixels(rest + 250), LampGreen);
}

int panLampLeftFor(int padIndex, int balance)
{
    return pixels(10250 + 650 * (padIndex % 4) + 2 * balance);
}

double sliderThumbRow(const QImage& image, const QRect& slider)
{
    const int x = slider.center().x();
    long sum = 0;
    int count = 0;
    for (int y = slider.top(); y <= slider.bottom(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() == c.green() && c.green() == c.blue() && c.red() >= 0xF0) {
            sum += y;
            ++count;
        }
    }
    return count ? static_cast<double>(sum) / count : -1.0;
}

bool isTicked(const QImage& image, const QRect& checkBox)
{
    // The indicator fills most of the box's height at its left; its inside is white unless ticked.
    const int side = checkBox.height() - 4;
    const QRect inside(checkBox.left() + 3, checkBox.top() + (checkBox.height() - side) / 2 + 2, side - 4, side - 4);
    return darkPixels(image, inside) >= 6;
}

bool isSelected(const QImage& image, const QRect& optionButton)
{
    const int middle = optionButton.height() / 2;
    return darkPixels(image, QRect(optionButton.left() + middle - 2, optionButton.top() + middle - 2, 4, 4)) >= 8;
}

int darkPixels(const QImage& image, const QRect& box)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = colourAt(image, {x, y});
            count += c.isValid() && c.red() < 100 && c.green() < 100 && c.blue() < 100;
        }
    return count;
}

int lightPixels(const QImage& image, const QRect& box)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = colourAt(image, {x, y});
            count += c.isValid() && c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    return count;
}

}  // namespace pad::test
