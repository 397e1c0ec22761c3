#include "tests/assets/control_places.h"

#include <utility>

namespace assets_test {
namespace {

ControlPlace box(std::string name, double left, double top, double width, double height, Ground ground,
                 Legend legend = Legend::None) {
    return {std::move(name), left, top, left + width, top + height, false, ground, legend};
}

ControlPlace line(std::string name, double x1, double y1, double x2, double y2, Ground ground,
                  Legend legend = Legend::None) {
    return {std::move(name), x1, y1, x2, y2, true, ground, legend};
}

std::string indexed(const char* family, int i) { return std::string(family) + "(" + std::to_string(i) + ")"; }

}  // namespace

std::vector<ControlPlace> controlPlaces() {
    std::vector<ControlPlace> all;
    const double columnLeft[4] = {5040, 6000, 7080, 8040};
    const double rowTop[4] = {5160, 6240, 7320, 8400};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const int n = 4 * r + c + 1;
            const double left = columnLeft[c], top = rowTop[r];
            all.push_back(box("Command" + std::to_string(n), left, top, 855, 855, Ground::Dark));
            all.push_back(box("Label3 over pad " + std::to_string(n), left, top - 240, 735, 135, Ground::Dark));
            all.push_back(box("Check" + std::to_string(n), left + 720, top - 240, 255, 255, Ground::Dark));
            all.push_back(box(indexed("Option1", n - 1), left, top + 600, 255, 210, Ground::Dark));
            all.push_back(box(indexed("Command21", n - 1), 9480 + 480 * c, 4800 + 360 * r, 375, 210,
                              Ground::InFrame));
        }
    }
    for (int i = 0; i < 16; ++i) {
        // Where start-up puts them: bars from (5400 + 200 i, 3500) up to the full-volume top at 2500 (the
        // tallest they get), lamps at their rest places.
        all.push_back(line(indexed("Line1", i), 5400 + 200 * i, 2500, 5400 + 200 * i, 3500, Ground::Screen));
        const double lampTop[4] = {2870, 3045, 3215, 3385};
        all.push_back(box(indexed("Shape1", i), 10250 + 650 * (i % 4), lampTop[i / 4], 45, 105, Ground::LampLine));
    }
    const std::vector<ControlPlace> others = {
        box("bCommand1", 2760, 4560, 375, 195, Ground::Dark, Legend::Above),
        box("bCommand2", 3720, 4560, 375, 195, Ground::Dark, Legend::Above),
        box("Command17", 9480, 6240, 375, 210, Ground::Light, Legend::Below),
        box("Command20", 10200, 6240, 375, 210, Ground::Light, Legend::Below),
        box("Command19", 10800, 6240, 495, 255, Ground::Light, Legend::Below),
        box("Command22(0)", 11880, 6360, 255, 210, Ground::Light, Legend::Above),
        box("Command22(1)", 12240, 6360, 255, 210, Ground::Light, Legend::Above),
        box("Command23", 9720, 7080, 375, 255, Ground::FaderCap, Legend::Above),
        box("Command24", 9720, 7440, 375, 255, Ground::FaderCap),
        box("Command25", 9480, 7080, 255, 615, Ground::FaderCap),
        box("Command26", 10080, 7080, 255, 615, Ground::FaderCap),
        box("rec", 9600, 8880, 495, 375, Ground::RedKey, Legend::Above),
        box("stop", 12240, 8880, 495, 375, Ground::BlackKey, Legend::Above),
        box("Command27", 12480, 2160, 375, 165, Ground::Dark, Legend::Below),
        box("Command18", 3000, 9000, 735, 375, Ground::Dark, Legend::Below),
        box("Label1", 4800, 3840, 1575, 255, Ground::Dark),
        box("Label4", 7440, 3840, 1935, 255, Ground::Dark, Legend::Above),
        box("Label2", 11640, 7200, 135, 255, Ground::Track),
        line("Line2", 10680, 7320, 12720, 7320, Ground::Track, Legend::Left),
        box("Slider1", 2760, 6000, 555, 2295, Ground::FaderSlot),
        box("Slider2", 3600, 6000, 555, 2295, Ground::FaderSlot),
    };
    all.insert(all.end(), others.begin(), others.end());
    return all;
}

}  // namespace assets_test
