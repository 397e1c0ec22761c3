// SPDX-License-Identifier: GPL-3.0-or-later
// The rendered panel picture: the file format the window loads, and the colours of its areas.
#include <gtest/gtest.h>

#include "tests/assets/image_probe.h"

namespace assets_test {
namespace {

// The file is judged twice: by its own header fields, then by what ImageMagick reports after
// reading it. The size, density and progressive flag come from the header alone; colour space and
// quality come only from the second reading.
TEST(PanelPicture, IsAProgressiveJpegOf1000By800At96Dpi)
{
    const auto header = readJpegHeader(readBytes(PAD_PANEL_JPG));
    // Must stay an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(header.has_value()) << PAD_PANEL_JPG << " is not a JPEG";
    EXPECT_TRUE(header->progressive);
    EXPECT_FALSE(header->baseline);
    EXPECT_EQ(header->width, 1000);
    EXPECT_EQ(header->height, 800);
    EXPECT_EQ(header->components, 3);
    // The two densities below mean 96 dpi only with unit 1; unit 2 would make them dots per
    // centimetre, and 0 a mere aspect ratio.
    EXPECT_EQ(header->densityUnits, 1) << "density must be in dots per inch";
    EXPECT_EQ(header->densityX, 96);
    EXPECT_EQ(header->densityY, 96);

    // What a decoder makes of it: sRGB, and a quality that keeps the small legends readable.
    const auto facts = runCommand(std::string(PAD_IM_IDENTIFY) + " -format '%[colorspace] %Q %[interlace]' '" +
                                  PAD_PANEL_JPG + "'");
    ASSERT_TRUE(facts.has_value());
    std::string colorspace, interlace;
    int quality = 0;
    // The words arrive in the order of the format string above, so output such as "sRGB 90 JPEG"
    // fills all three. Output that is cut short leaves quality at 0 or interlace empty, and the
    // checks below then fail.
    std::istringstream(*facts) >> colorspace >> quality >> interlace;
    EXPECT_EQ(colorspace, "sRGB");
    EXPECT_GE(quality, 85);
    EXPECT_EQ(interlace, "JPEG");
}

// One pixel to probe, with y counted downwards from the top; the text only names the area in a
// failure message.
struct Sample {
    int x, y;
    Tone tone;
    const char* what;
};

TEST(PanelPicture, AreasHaveTheirColours)
{
    const Image img = loadImage(PAD_PANEL_JPG);
    // The points below are fixed pixels reaching x 990 and y 760, so at another size they would
    // hit other areas or fall outside the picture.
    ASSERT_EQ(img.width, 1000);
    ASSERT_EQ(img.height, 800);
    // Some points sit close together on purpose to pin an edge or a detail: x 150 is still white
    // at y 235 while x 151 is dark at y 300, and the fader cap turns from grey at y 484 to light
    // at y 492.
    const Sample samples[] = {
        {10, 10, Tone::White, "white strip above the panel, left"},
        {500, 55, Tone::White, "white strip above the panel, middle"},
        {990, 100, Tone::White, "white strip above the panel, right"},
        {60, 400, Tone::White, "background left of the panel"},
        {950, 400, Tone::White, "background right of the panel"},
        {500, 760, Tone::White, "background below the panel"},
        {500, 121, Tone::White, "front panel, top edge"},
        {150, 235, Tone::White, "front panel, left edge above the strip"},
        {298, 300, Tone::White, "front panel beside the pad square"},
        {700, 660, Tone::White, "front panel under the transport block"},
        {150, 400, Tone::Dark, "left side strip"},
        {874, 500, Tone::Dark, "right side strip"},
        {151, 300, Tone::Dark, "left side strip near its top"},
        {320, 600, Tone::Black, "pad square, left margin"},
        {465, 480, Tone::Black, "pad square between the pad columns"},
        {610, 620, Tone::Black, "pad square, bottom right"},
        {364, 372, Tone::Dark, "under pad 1"},
        {300, 140, Tone::Dark, "display bezel"},
        {465, 200, Tone::Blue, "display screen"},
        {580, 170, Tone::Blue, "display screen, top right"},
        {360, 266, Tone::Dark, "label strip at the bezel's bottom"},
        {656, 604, Tone::Red, "first square key"},
        {700, 604, Tone::Red, "second square key"},
        {744, 604, Tone::Black, "third square key"},
        {788, 604, Tone::Black, "fourth square key"},
        {832, 604, Tone::Black, "fifth square key"},
        {202, 476, Tone::Dark, "MASTER fader slot"},
        {258, 476, Tone::Dark, "PAD fader slot"},
        {700, 380, Tone::Light, "inside the file selector frame"},
        {749, 215, Tone::Light, "pan settings box"},
        {811, 350, Tone::Grey, "jog wheel hub"},
        {660, 492, Tone::Light, "highlight across the small fader's cap"},
        {660, 484, Tone::Grey, "small fader's cap"},
    };
    for (const Sample& s : samples) {
        const Rgb p = img.at(s.x, s.y);
        // EXPECT lets one run list every wrong area; int() prints the channels as numbers even if
        // they are stored as bytes.
        EXPECT_TRUE(hasTone(p, s.tone)) << s.what << " at (" << s.x << ", " << s.y << ") should be " << toneName(s.tone)
                                        << ", is " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

}  // namespace
}  // namespace assets_test
