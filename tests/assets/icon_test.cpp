// SPDX-License-Identifier: GPL-3.0-or-later
// The window icon: a 32 x 32 palette image of at most 16 colours showing a teal face, a grey display bar and
// three rows of white keys; and the full-colour ones of every size for the desktop.
#include <gtest/gtest.h>

#include "tests/assets/image_probe.h"

namespace assets_test {
namespace {

struct PngHeader {
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
    int paletteEntries = 0;     // from PLTE
    bool transparency = false;  // a tRNS chunk
};

// Reads IHDR and looks for a PLTE chunk, straight from the file.
PngHeader readPngHeader(const std::vector<std::uint8_t>& b)
{
    PngHeader h;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 33 || !std::equal(signature, signature + 8, b.begin()))
        return h;
    auto be32 = [&](std::size_t at) {
        return static_cast<int>((std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]);
    };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = b[24];
    h.colourType = b[25];
    for (std::size_t pos = 8; pos + 8 <= b.size();) {
        const std::size_t length = static_cast<std::uint32_t>(be32(pos));
        const std::string type(b.begin() + pos + 4, b.begin() + pos + 8);
        if (type == "PLTE")
            h.paletteEntries = static_cast<int>(length / 3);
        if (type == "tRNS")
            h.transparency = true;
        if (type == "IDAT" || type == "IEND")
            break;
        pos += 12 + length;
    }
    return h;
}

bool isTeal(const Rgb& p)
{
    return p.r <= 60 && p.g >= 90 && p.b >= 90 && std::abs(p.g - p.b) <= 40;
}

TEST(WindowIcon, IsA32By32PaletteImageOfAtMost16Colours)
{
    const PngHeader h = readPngHeader(readBytes(PAD_ICON_PNG));
    EXPECT_EQ(h.width, 32);
    EXPECT_EQ(h.height, 32);
    EXPECT_EQ(h.colourType, 3) << "colour type 3 is an indexed (palette) PNG";
    EXPECT_GE(h.paletteEntries, 4) << "teal, grey, white and an outline at least";
    EXPECT_LE(h.paletteEntries, 16);
    EXPECT_TRUE(h.transparency) << "the corners round the face are clear";

    const auto count = runCommand(std::string(PAD_IM_IDENTIFY) + " -format '%k' '" + PAD_ICON_PNG + "'");
    ASSERT_TRUE(count.has_value());
    EXPECT_LE(std::stoi(*count), 16);
}

TEST(WindowIcon, ShowsATealFaceAGreyDisplayAndThreeRowsOfWhiteKeys)
{
    const Image img = loadImage(PAD_ICON_PNG);
    ASSERT_EQ(img.width, 32);
    for (int x : {8, 16, 24})
        EXPECT_TRUE(hasTone(img.at(x, 8), Tone::Grey)) << "display bar at x " << x;
    const int keyRows[] = {15, 20, 25};
    const int keyColumns[] = {6, 12, 18, 24};
    for (int y : keyRows) {
        for (int x : keyColumns)
            EXPECT_TRUE(hasTone(img.at(x, y), Tone::White)) << "key at " << x << "," << y;
        EXPECT_TRUE(isTeal(img.at(10, y))) << "face between the keys in row y " << y;
    }
    for (int y : {13, 18, 23})
        EXPECT_TRUE(isTeal(img.at(6, y))) << "face between the key rows at y " << y;
    for (auto [x, y] : {std::pair{3, 12}, {28, 20}, {16, 28}})
        EXPECT_TRUE(isTeal(img.at(x, y))) << x << "," << y;
    EXPECT_TRUE(hasTone(img.at(0, 0), Tone::White)) << "a clear corner (composed over white)";
    EXPECT_TRUE(hasTone(img.at(31, 31), Tone::White)) << "a clear corner (composed over white)";
}

// The desktop's icons, one full-colour rendering of the same source at each size of the icon theme.
TEST(DesktopIcons, EveryThemeSizeIsAFullColourRenderingOfTheWindowIcon)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(std::to_string(size) + " x " + std::to_string(size));
        const std::string side = std::to_string(size);
        const std::string path = std::string(PAD_ICON_THEME) + "/" + side + "x" + side + "/apps/padsampler.png";
        const PngHeader h = readPngHeader(readBytes(path));
        EXPECT_EQ(h.width, size);
        EXPECT_EQ(h.height, size);
        EXPECT_TRUE(h.colourType == 2 || h.colourType == 6) << "truecolour, with or without alpha";
        const Image img = loadImage(path);
        ASSERT_EQ(img.width, size);
        int teal = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                teal += isTeal(img.at(x, y)) ? 1 : 0;
        EXPECT_GT(teal, size * size / 4) << "mostly the teal face";
        EXPECT_TRUE(hasTone(img.at(0, 0), Tone::White)) << "a clear corner (composed over white)";
        if (size < 32)
            continue;  // below that the keys blend into the face
        // Where the 32-pixel icon has its teal face and a white key, at the same share of the side.
        const auto at = [&](double x, double y) {
            return img.at(static_cast<int>(x * size / 32), static_cast<int>(y * size / 32));
        };
        EXPECT_TRUE(isTeal(at(10, 15)));
        EXPECT_TRUE(hasTone(at(6, 15), Tone::White));
    }
    const auto scalable = readBytes(std::string(PAD_ICON_THEME) + "/scalable/apps/padsampler.svg");
    EXPECT_FALSE(scalable.empty());
    EXPECT_TRUE(scalable == readBytes(std::string(PAD_ASSETS_SOURCE_DIR) + "/icon.svg")) << "the source itself";
}

}  // namespace
}  // namespace assets_test
