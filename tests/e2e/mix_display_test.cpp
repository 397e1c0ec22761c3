// SPDX-License-Identifier: GPL-3.0-or-later
// The mix display as a person reads it: the sixteen volume bars, the pan marker and the pan lamps at their
// start-up places, and moving with "^", "v", "<", ">", the pad slider and the choice of pad. Positions are read
// off screenshots in pixels; one volume step moves a bar by two thirds of a pixel, so the steps come in groups.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/panel_fixture.h"

namespace pad::test {
namespace {

struct Display {
    int barTop[16];
    int lampLeft[16];
    int markerLeft;
    double padSliderThumb;
};

class MixDisplayTest : public SilentPanelTest {
protected:
    Display read(const QImage& s)
    {
        Display d{};
        for (int i = 0; i < 16; ++i) {
            d.barTop[i] = volumeBarTop(s, i);
            d.lampLeft[i] = panLampLeft(s, i);
        }
        d.markerLeft = panMarkerLeft(s);
        d.padSliderThumb = sliderThumbRow(s, controlBox("Slider2"));
        return d;
    }

    // The pad slider's value from its thumb: at start-up the master slider stands at 0 and the pad slider at 10,
    // and the two have the same size, so their thumbs give the ends of the scale.
    int padSliderValue(const Display& d) const
    {
        return static_cast<int>(std::lround(10 * (d.padSliderThumb - m_thumbAt0) / (m_thumbAt10 - m_thumbAt0)));
    }

    void calibrate(const QImage& s)
    {
        m_thumbAt0 = sliderThumbRow(s, controlBox("Slider1"));
        m_thumbAt10 = sliderThumbRow(s, controlBox("Slider2"));
        ASSERT_GT(m_thumbAt10 - m_thumbAt0, 50) << m_thumbAt0 << " " << m_thumbAt10;
    }

    // Clicks a control several times, then polls until the display satisfies the test.
    template <class Shows>
    bool clickAndSee(std::string_view control, int times, Shows shows, Display* seen)
    {
        for (int k = 0; k < times; ++k)
            clickControl(control);
        QImage last;
        const bool ok = desk().waitForScreen([&](const QImage& s) { return shows(read(s)); }, ShowsWithinMs, &last);
        *seen = read(last);
        return ok;
    }

    double m_thumbAt0 = 0, m_thumbAt10 = 0;
};

bool within(int value, int expected, int tolerance = 1)
{
    return std::abs(value - expected) <= tolerance;
}

TEST_F(MixDisplayTest, StartsFromThePadBank)
{
    const Display d = read(shot());
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(within(d.barTop[i], volumeBarTopFor(50))) << "bar " << i << " top " << d.barTop[i];
        EXPECT_TRUE(within(d.lampLeft[i], panLampLeftFor(i, 0))) << "lamp " << i << " left " << d.lampLeft[i];
    }
    EXPECT_TRUE(within(d.markerLeft, panMarkerLeftFor(0))) << d.markerLeft;
}

TEST_F(MixDisplayTest, FollowsTheMixButtonsThePadSliderAndTheChoiceOfPad)
{
    calibrate(shot());
    if (HasFatalFailure())
        return;
    Display d{};

    // Pad 1 is selected at start-up: six "^" from 50 make 56, a bar 4 pixels taller, and the slider shows 4.
    EXPECT_TRUE(clickAndSee(
        "Command23", 6,
        [&](const Display& x) { return within(x.barTop[0], volumeBarTopFor(56)) && padSliderValue(x) == 4; }, &d))
        << "bar top " << d.barTop[0] << ", slider " << padSliderValue(d);
    EXPECT_TRUE(within(d.barTop[1], volumeBarTopFor(50))) << "pad 2's bar stays";

    EXPECT_TRUE(clickAndSee(
        "Command24", 6,
        [&](const Display& x) { return within(x.barTop[0], volumeBarTopFor(50)) && padSliderValue(x) == 5; }, &d))
        << "bar top " << d.barTop[0] << ", slider " << padSliderValue(d);

    // Three ">" move the marker 30 balance steps right (20 pixels) and pad 1's lamp 4 pixels.
    EXPECT_TRUE(clickAndSee(
        "Command26", 3,
        [&](const Display& x) {
            return within(x.markerLeft, panMarkerLeftFor(30)) && within(x.lampLeft[0], panLampLeftFor(0, 30));
        },
        &d))
        << "marker " << d.markerLeft << ", lamp " << d.lampLeft[0];

    // Choosing pad 5 shows its balance on the marker; each lamp goes on showing its own pad.
    click(controlCentre("Option1", 4));
    EXPECT_TRUE(
        desk().waitForScreen([&](const QImage& s) { return isSelected(s, controlBox("Option1", 4)); }, ShowsWithinMs));
    EXPECT_TRUE(clickAndSee(
        "Command25", 2,
        [&](const Display& x) {
            return within(x.markerLeft, panMarkerLeftFor(-20)) && within(x.lampLeft[4], panLampLeftFor(4, -20));
        },
        &d))
        << "marker " << d.markerLeft << ", pad 5's lamp " << d.lampLeft[4];
    EXPECT_TRUE(within(d.lampLeft[0], panLampLeftFor(0, 30))) << "pad 1's lamp stays: " << d.lampLeft[0];

    // A click in the pad slider's channel above the thumb moves it one step up, from 5 to 4, and its release
    // gives the selected pad 5 the volume of that place: 60.
    const QRect slider = controlBox("Slider2");
    click({slider.center().x(), slider.top() + 8});
    QImage last;
    EXPECT_TRUE(desk().waitForScreen(
        [&](const QImage& s) {
            const Display x = read(s);
            return padSliderValue(x) == 4 && within(x.barTop[4], volumeBarTopFor(60));
        },
        ShowsWithinMs, &last));
    d = read(last);
    EXPECT_EQ(padSliderValue(d), 4);
    EXPECT_TRUE(within(d.barTop[4], volumeBarTopFor(60))) << "pad 5's bar top " << d.barTop[4];
    EXPECT_TRUE(within(d.barTop[0], volumeBarTopFor(50))) << "pad 1's bar stays: " << d.barTop[0];
}

}  // namespace
}  // namespace pad::test
