// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the stored layout sits on the printed area that names it. The test also writes
// panel_overlay.png into its build folder: the picture with every control's outline drawn over it (failures in
// magenta), to look at when a check fails or the artwork changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "tests/assets/control_places.h"
#include "tests/assets/image_probe.h"
#include "platform/toolkit/twips.h"
#include "tests/places/control_place.h"

namespace assets_test {
namespace {

// Pixels wholly covered by a twips span [from, to).
struct Span {
    int first, last;  // inclusive; first > last when the span covers no whole pixel
};
Span pixels(double from, double to, int inset)
{
    return {static_cast<int>(std::ceil(pad::twipsToPixels(from))) + inset,
            static_cast<int>(std::floor(pad::twipsToPixels(to))) - 1 - inset};
}

struct Box {
    Span x, y;
};
// Small controls (the pan lamps are 3 pixels wide) are checked to their edges; larger ones one pixel in, so that
// JPEG ringing at their borders does not count.
Box innerBox(const ControlPlace& c)
{
    const int insetX = pad::twipsToPixels(c.x1 - c.x0) >= 6 ? 1 : 0;
    const int insetY = pad::twipsToPixels(c.y1 - c.y0) >= 6 ? 1 : 0;
    return {pixels(c.x0, c.x1, insetX), pixels(c.y0, c.y1, insetY)};
}

double shareOf(const Image& img, const Box& b, const std::function<bool(const Rgb&)>& test)
{
    int hits = 0, all = 0;
    for (int y = b.y.first; y <= b.y.last; ++y) {
        for (int x = b.x.first; x <= b.x.last; ++x) {
            ++all;
            hits += test(img.at(x, y)) ? 1 : 0;
        }
    }
    return all ? static_cast<double>(hits) / all : 0.0;
}

bool isInk(const Rgb& p)
{
    return p.luma() < 140;
}

int inkIn(const Image& img, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(img.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width - 1, x1); ++x)
            n += isInk(img.at(x, y)) ? 1 : 0;
    return n;
}

// Walks from (x, y) in direction (dx, dy) over light pixels; the distance to the first darker one, or -1.
int distanceToFrame(const Image& img, int x, int y, int dx, int dy, int limit)
{
    for (int d = 1; d <= limit; ++d) {
        const int px = x + d * dx, py = y + d * dy;
        if (!img.contains(px, py))
            return -1;
        const Rgb& p = img.at(px, py);
        if (p.luma() < 160)
            return p.luma() < 120 ? d : -1;
    }
    return -1;
}

// Checks the ground under one control; returns what is wrong, or "" when it sits where it should.
std::string groundProblem(const Image& img, const ControlPlace& c)
{
    std::ostringstream why;
    const Box b = innerBox(c);
    auto all = [&](Tone tone) {
        const double share = shareOf(img, b, [tone](const Rgb& p) { return hasTone(p, tone); });
        if (share < 1.0)
            why << "only " << std::lround(share * 100) << "% " << toneName(tone) << " under it; ";
    };
    switch (c.ground) {
    case Ground::Unknown: why << "no printed area known for it; "; break;
    case Ground::Dark: all(Tone::Dark); break;
    case Ground::RedKey: all(Tone::Red); break;
    case Ground::BlackKey: all(Tone::Dark); break;
    case Ground::Light: all(Tone::Light); break;
    case Ground::InFrame: {
        all(Tone::Light);
        const int cx = (b.x.first + b.x.last) / 2, cy = (b.y.first + b.y.last) / 2;
        const int dirs[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : dirs)
            if (distanceToFrame(img, cx, cy, d[0], d[1], 140) < 0)
                why << "no frame in direction (" << d[0] << "," << d[1] << "); ";
        break;
    }
    case Ground::FaderSlot: {
        const int cx = static_cast<int>(std::floor((c.x0 + c.x1) / 30.0));
        for (int y = b.y.first + 8; y <= b.y.last - 8; ++y)
            if (!hasTone(img.at(cx, y), Tone::Dark)) {
                why << "no groove at y " << y << "; ";
                break;
            }
        const double light = shareOf(img, b, [](const Rgb& p) { return hasTone(p, Tone::Light); });
        if (light < 0.6)
            why << "not on a light plate (" << std::lround(light * 100) << "% light); ";
        break;
    }
    case Ground::FaderCap: {
        const double cap = shareOf(img, b, [](const Rgb& p) { return p.luma() < 215; });
        if (cap < 0.15)
            why << "no fader under it (" << std::lround(cap * 100) << "% not light); ";
        break;
    }
    case Ground::Screen: {
        const int x = pad::test::toPixel(c.x0);
        const Span ys = pixels(std::min(c.y0, c.y1), std::max(c.y0, c.y1), 0);
        for (int y = ys.first; y <= ys.last; ++y)
            if (!hasTone(img.at(x, y), Tone::Blue)) {
                why << "off the screen at y " << y << "; ";
                break;
            }
        break;
    }
    case Ground::LampLine: {
        all(Tone::Light);
        // The printed line runs under the lamp's bottom edge over its whole travel of 200 twips either way.
        const int y = static_cast<int>(std::floor(pad::twipsToPixels(c.y1)));
        const Span xs = pixels(c.x0 - 200, c.x1 + 200, 0);
        for (int x = xs.first; x <= xs.last; ++x)
            if (std::min(img.at(x, y).luma(), img.at(x, y + 1).luma()) > 120) {
                why << "no printed line under it at x " << x << "; ";
                break;
            }
        break;
    }
    case Ground::Track: {
        const int y = static_cast<int>(std::floor((c.y0 + c.y1) / 30.0));
        const Span xs = pixels(c.x0, c.x1, 0);
        int edged = 0, columns = 0;
        for (int x = xs.first; x <= xs.last; ++x) {
            ++columns;
            if (!hasTone(img.at(x, y), Tone::Light)) {
                why << "track not light at x " << x << "; ";
                break;
            }
            double above = 255, below = 255;
            for (int d = 2; d <= 6; ++d) {
                above = std::min(above, img.at(x, y - d).luma());
                below = std::min(below, img.at(x, y + d).luma());
            }
            edged += (above < 205 && below < 205) ? 1 : 0;
        }
        if (edged < columns * 9 / 10)
            why << "no printed track edges along it; ";
        break;
    }
    }
    const int x0 = pad::test::toPixel(c.x0), x1 = pad::test::toPixel(c.x1);
    const int y0 = pad::test::toPixel(c.y0), y1 = pad::test::toPixel(c.y1);
    int ink = -1;
    switch (c.legend) {
    case Legend::None: break;
    case Legend::Above: ink = inkIn(img, x0, x1, y0 - 18, y0 - 3); break;
    case Legend::Below: ink = inkIn(img, x0, x1, y1 + 2, y1 + 14); break;
    case Legend::Left: ink = inkIn(img, x0 - 16, x0 - 3, y0 - 14, y0 + 14); break;
    }
    if (ink >= 0 && ink < 6)
        why << "no printed legend beside it; ";
    return why.str();
}

void outline(Image& img, const ControlPlace& c, Rgb colour)
{
    auto put = [&](int x, int y) {
        if (img.contains(x, y))
            img.at(x, y) = colour;
    };
    if (c.isLine) {
        const double steps = pad::twipsToPixels(std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = i / steps;
            put(pad::test::toPixel(c.x0 + t * (c.x1 - c.x0)), pad::test::toPixel(c.y0 + t * (c.y1 - c.y0)));
        }
        return;
    }
    const int x0 = pad::test::toPixel(c.x0), x1 = pad::test::toPixel(c.x1) - 1;
    const int y0 = pad::test::toPixel(c.y0), y1 = pad::test::toPixel(c.y1) - 1;
    for (int x = x0; x <= x1; ++x)
        put(x, y0), put(x, y1);
    for (int y = y0; y <= y1; ++y)
        put(x0, y), put(x1, y);
}

// The picture as painted at each device pixel ratio: the JPEG at 1, the rendering for the ratio above it. A
// rendering is resampled down to the picture's pixels, which keeps every printed area where the rendering has it:
// a control at twips / 15 logical pixels sits on it at that ratio too.
struct PaintedPicture {
    const char* name;
    const char* path;
    int width, height;
};
void PrintTo(const PaintedPicture& p, std::ostream* os)
{
    *os << p.path;
}

class PanelControlsAtRatio : public ::testing::TestWithParam<PaintedPicture> {};

TEST_P(PanelControlsAtRatio, EachSitsOnThePrintedAreaThatNamesIt)
{
    const PaintedPicture& painted = GetParam();
    const Image rendered = loadImage(painted.path);
    ASSERT_EQ(rendered.width, painted.width) << painted.path;
    ASSERT_EQ(rendered.height, painted.height) << painted.path;
    const bool unscaled = painted.width == 1000;
    Image picture = unscaled ? rendered : loadImage(painted.path, "-filter lanczos -resize 1000x800!");
    ASSERT_EQ(picture.width, 1000);
    const auto places = controlPlaces();
    ASSERT_EQ(places.size(), 133u);

    Image overlay = picture;
    for (const ControlPlace& c : places) {
        const std::string problem = groundProblem(picture, c);
        EXPECT_EQ(problem, "") << c.name;
        const Rgb colour = !problem.empty()                                           ? Rgb{255, 0, 255}
                           : c.ground == Ground::Dark || c.ground == Ground::BlackKey ? Rgb{0, 230, 255}
                                                                                      : Rgb{0, 160, 0};
        outline(overlay, c, colour);
    }
    if (unscaled) {
        EXPECT_TRUE(savePng(overlay, PAD_OVERLAY_PNG));
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PanelControlsAtRatio,
                         ::testing::Values(PaintedPicture{"One", PAD_PANEL_JPG, 1000, 800},
                                           PaintedPicture{"OneAndAHalf", PAD_PANEL_DIR "/panel@1.5x.png", 1500, 1200},
                                           PaintedPicture{"Two", PAD_PANEL_DIR "/panel@2x.png", 2000, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rendering whose areas stand a few device pixels off where the controls are placed fails the same checks.
TEST(PanelControls, ARenderingOffByAFewDevicePixelsFails)
{
    const auto places = controlPlaces();
    for (const char* shift : {"-roll +10+0", "-roll +0-10"}) {
        const Image picture = loadImage(PAD_PANEL_DIR "/panel@2x.png",
                                        std::string(shift) + " -filter lanczos -resize 1000x800!");
        ASSERT_EQ(picture.width, 1000);
        int misplaced = 0;
        for (const ControlPlace& c : places)
            misplaced += groundProblem(picture, c).empty() ? 0 : 1;
        EXPECT_GT(misplaced, 10) << shift;
    }
}

// The checks themselves must tell a misplaced control: the same controls moved by a few pixels fail.
TEST(PanelControls, ChecksNoticeAControlOffItsArea)
{
    const Image picture = loadImage(PAD_PANEL_JPG);
    ASSERT_EQ(picture.width, 1000);
    const auto places = controlPlaces();
    auto moved = [&](const std::string& name, double dx, double dy) {
        auto it = std::find_if(places.begin(), places.end(), [&](const ControlPlace& c) { return c.name == name; });
        if (it == places.end()) {
            ADD_FAILURE() << name << " is not in the stored layout";
            return ControlPlace{name, 0, 0, 0, 0, false, Ground::Unknown, Legend::None};
        }
        ControlPlace c = *it;
        c.x0 += dx, c.x1 += dx, c.y0 += dy, c.y1 += dy;
        return c;
    };
    struct Case {
        const char* name;
        double dx, dy;
    };
    const Case cases[] = {
        {"Command1", -600, 0},      // off the black square to the left
        {"Command21(15)", 150, 0},  // through the frame's right side
        {"rec", 660, 0},            // onto a black key
        {"Slider1", 150, 0},        // off its groove
        {"Shape1(5)", 0, -90},      // lifted off its line
        {"Line1(15)", 900, 0},      // beyond the screen's right edge
        {"Command18", 0, -450},     // away from its legend
        {"Line2", 0, 900},          // off the pan track
    };
    for (const Case& k : cases)
        EXPECT_NE(groundProblem(picture, moved(k.name, k.dx, k.dy)), "") << k.name;
}

}  // namespace
}  // namespace assets_test
