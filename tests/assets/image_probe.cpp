// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/assets/image_probe.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace assets_test {

// Turns image files into data the tests can check: pixels come from ImageMagick's converter as a
// binary PPM stream on standard output, while JPEG header fields are parsed from the raw bytes.
// Loading and saving both go through the shell command runner, so a failing converter shows up as
// an empty image or false. Tone tests then classify single decoded pixels by luma or by channel
// bounds.
const char* toneName(Tone tone)
{
    switch (tone) {
    case Tone::White: return "white";
    case Tone::Light: return "light";
    case Tone::Dark: return "dark";
    case Tone::Black: return "black";
    case Tone::Red: return "red";
    case Tone::Blue: return "blue";
    case Tone::Grey: return "grey";
    }
    return "?";
}

// The bounds leave room for JPEG ringing next to edges while still telling the areas apart.
bool hasTone(const Rgb& p, Tone tone)
{
    const int r = p.r, g = p.g, b = p.b;
    // Tones overlap, so this answers for one tone at a time: a pixel of (210, 210, 210) has luma
    // 210 and passes as both Light and Grey.
    switch (tone) {
    case Tone::White: return r >= 240 && g >= 240 && b >= 240;
    case Tone::Light: return p.luma() >= 200;
    case Tone::Dark: return p.luma() <= 70;
    case Tone::Black: return r <= 40 && g <= 40 && b <= 40;
    case Tone::Red: return r >= 150 && g <= 90 && b <= 90;
    case Tone::Blue: return b >= 140 && b >= r + 60;
    case Tone::Grey: return p.luma() > 70 && p.luma() < 215 && std::abs(r - g) <= 25 && std::abs(g - b) <= 25;
    }
    return false;
}

std::optional<std::string> runCommand(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[65536];
    std::size_t n;
    // Appending by count keeps zero bytes, which binary picture data contains.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    // Any nonzero status discards the output, even if some had already arrived.
    if (status != 0)
        return std::nullopt;
    return out;
}

namespace {

// Skips whitespace and comments between the fields of a binary PPM header.
std::size_t nextField(const std::string& s, std::size_t pos, int& value)
{
    while (pos < s.size()) {
        if (s[pos] == '#') {
            while (pos < s.size() && s[pos] != '\n')
                ++pos;
        } else if (std::isspace(static_cast<unsigned char>(s[pos]))) {
            ++pos;
        } else {
            break;
        }
    }
    // With no digits here the value stays 0, which loadImage rejects for each of its three fields.
    value = 0;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
        value = value * 10 + (s[pos++] - '0');
    return pos;
}

}  // namespace

Image loadImage(const std::string& path, const std::string& operations)
{
    // The operations stay unquoted so that one string can carry several options. They run before
    // the alpha is flattened onto white, and the 8-bit depth yields the maxval of 255 required
    // below.
    const auto ppm = runCommand(std::string(PAD_IM_CONVERT) + " '" + path + "' " + operations +
                                " -background white -alpha remove -alpha off -depth 8 ppm:-");
    Image image;
    if (!ppm || ppm->size() < 2 || (*ppm)[0] != 'P' || (*ppm)[1] != '6')
        return image;
    int w = 0, h = 0, maxval = 0;
    std::size_t pos = nextField(*ppm, 2, w);
    pos = nextField(*ppm, pos, h);
    pos = nextField(*ppm, pos, maxval);
    // Only one byte may be skipped: a first pixel with red 10 would look like a newline to
    // nextField.
    ++pos;  // the single whitespace before the raster
    if (maxval != 255 || w <= 0 || h <= 0 || ppm->size() < pos + static_cast<std::size_t>(w) * h * 3)
        return image;
    // The size is set only after the checks, so a failed load keeps width 0.
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // The cast restores 0 to 255 where char is signed: byte 0xFF reads as -1 and becomes 255.
        image.pixels[i] = {static_cast<std::uint8_t>((*ppm)[pos + 3 * i]),
                           static_cast<std::uint8_t>((*ppm)[pos + 3 * i + 1]),
                           static_cast<std::uint8_t>((*ppm)[pos + 3 * i + 2])};
    }
    return image;
}

bool savePng(const Image& image, const std::string& path)
{
    const std::string ppmPath = path + ".ppm";
    {
        // The inner scope closes the stream, flushing its buffer before the converter opens the
        // file.
        std::ofstream out(ppmPath, std::ios::binary);
        out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
        for (const Rgb& p : image.pixels)
            out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
        if (!out)
            return false;
    }
    const bool ok = runCommand(std::string(PAD_IM_CONVERT) + " '" + ppmPath + "' '" + path + "'").has_value();
    std::remove(ppmPath.c_str());
    return ok;
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<JpegHeader> readJpegHeader(const std::vector<std::uint8_t>& b)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    JpegHeader h;
    std::size_t pos = 2;
    bool frame = false;
    while (pos + 4 <= b.size() && !frame) {
        if (b[pos] != 0xFF)
            return std::nullopt;
        const int marker = b[pos + 1];
        // The big-endian length counts its own two bytes but not the marker's two: a segment at 2
        // with length 16 is followed by one at 20.
        const std::size_t length = (static_cast<std::size_t>(b[pos + 2]) << 8) | b[pos + 3];
        const std::size_t body = pos + 4;
        if (length < 2 || pos + 2 + length > b.size())
            return std::nullopt;
        // The explicit count of 5 keeps the identifier's closing zero in the comparison.
        if (marker == 0xE0 && length >= 16 &&
            std::string(b.begin() + body, b.begin() + body + 5) == std::string("JFIF\0", 5)) {
            // Five identifier bytes and two version bytes come before the units.
            h.densityUnits = b[body + 7];
            h.densityX = (b[body + 8] << 8) | b[body + 9];
            h.densityY = (b[body + 10] << 8) | b[body + 11];
        } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            h.progressive = marker == 0xC2;
            h.baseline = !h.progressive;
            // The body starts with the sample precision, and height is stored before width.
            h.height = (b[body + 1] << 8) | b[body + 2];
            h.width = (b[body + 3] << 8) | b[body + 4];
            h.components = b[body + 5];
            frame = true;
        }
        pos += 2 + length;
    }
    // Density alone is not enough: without a frame header there are no dimensions to report.
    if (!frame)
        return std::nullopt;
    return h;
}

}  // namespace assets_test
