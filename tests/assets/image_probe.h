// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the rendered assets back for tests: pixels through ImageMagick, header fields straight from the bytes,
// so that a wrong flag in the render step cannot hide behind the same tool that wrote it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assets_test {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// An RGB image decoded to 8 bits per channel; pixel (x, y) with y growing downward.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Colour classes that the picture's areas are described by.
enum class Tone { White, Light, Dark, Black, Red, Blue, Grey };
const char* toneName(Tone tone);
bool hasTone(const Rgb& pixel, Tone tone);

// Runs a shell command and returns its standard output; nullopt when it exits with a failure.
std::optional<std::string> runCommand(const std::string& command);

// Decodes any picture ImageMagick reads (alpha composed over white), after ImageMagick's operations (such as
// "-resize 1000x800!") if any; an empty image on failure.
Image loadImage(const std::string& path, const std::string& operations = "");

// Writes the image as PNG through ImageMagick; false on failure.
bool savePng(const Image& image, const std::string& path);

std::vector<std::uint8_t> readBytes(const std::string& path);

// The facts of a JPEG header that the window relies on, read from its markers.
struct JpegHeader {
    bool progressive = false;  // a SOF2 frame
    bool baseline = false;     // a SOF0 or SOF1 frame
    int width = 0, height = 0, components = 0;
    int densityUnits = -1;  // JFIF: 1 = dots per inch
    int densityX = 0, densityY = 0;
};
std::optional<JpegHeader> readJpegHeader(const std::vector<std::uint8_t>& bytes);

}  // namespace assets_test
