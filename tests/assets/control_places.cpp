// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/assets/control_places.h"

#include <map>
#include <utility>

#include "panel/stored_layout.h"
#include "tests/places/control_place.h"

namespace assets_test {
namespace {

struct AreaOf {
    Ground ground;
    Legend legend;
};

// The printed area that names each control outside the pad grid, by the control's name.
const std::map<std::string, AreaOf, std::less<>>& namedAreas()
{
    // clang-format off
    static const std::map<std::string, AreaOf, std::less<>> areas = {
        {"bCommand1", {Ground::Dark, Legend::Above}},      // seat under "LOOP #1"
        {"bCommand2", {Ground::Dark, Legend::Above}},      // seat under "LOOP #2"
        {"Command17", {Ground::Light, Legend::Below}},     // above "Loop ALL"
        {"Command20", {Ground::Light, Legend::Below}},     // above "UNDO"
        {"Command19", {Ground::Light, Legend::Below}},     // above "Play ALL"
        {"Command22", {Ground::Light, Legend::Above}},     // under "for BKgnd assignment"
        {"Command21", {Ground::InFrame, Legend::None}},    // inside the empty framed box
        {"Command23", {Ground::FaderCap, Legend::Above}},  // on the fader cap, under "Volume"
        {"Command24", {Ground::FaderCap, Legend::None}},
        {"Command25", {Ground::FaderCap, Legend::None}},
        {"Command26", {Ground::FaderCap, Legend::None}},
        {"rec", {Ground::RedKey, Legend::Above}},          // first square key, under "REC"
        {"stop", {Ground::BlackKey, Legend::Above}},       // fifth square key, under "STOP"
        {"Command27", {Ground::Dark, Legend::Below}},      // seat above "Min"
        {"Command18", {Ground::Dark, Legend::Below}},      // seat above "POWER"
        {"Label1", {Ground::Dark, Legend::None}},          // the bezel's dark strip
        {"Label4", {Ground::Dark, Legend::Above}},         // the same strip, under "M" and "S"
        {"Label2", {Ground::Track, Legend::None}},         // on the pan track
        {"Line2", {Ground::Track, Legend::Left}},          // the pan track, right of "P A N"
        {"Slider1", {Ground::FaderSlot, Legend::None}},
        {"Slider2", {Ground::FaderSlot, Legend::None}},
        {"Line1", {Ground::Screen, Legend::None}},
        {"Shape1", {Ground::LampLine, Legend::None}},
        // The pad grid: pads, their loop labels, check boxes and option buttons all stand on the black square.
        {"Label3", {Ground::Dark, Legend::None}},
        {"Option1", {Ground::Dark, Legend::None}},
    };
    // clang-format on
    return areas;
}

const AreaOf* areaOf(std::string_view name)
{
    const auto& areas = namedAreas();
    if (auto it = areas.find(name); it != areas.end())
        return &it->second;
    static const AreaOf padSquare{Ground::Dark, Legend::None};
    auto numbered = [&](std::string_view prefix, int lo, int hi) {
        if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size())
            return false;
        int n = 0;
        for (char ch : name.substr(prefix.size())) {
            if (ch < '0' || ch > '9')
                return false;
            n = n * 10 + (ch - '0');
        }
        return n >= lo && n <= hi;
    };
    if (numbered("Command", 1, 16) || numbered("Check", 1, 16))
        return &padSquare;
    return nullptr;
}

}  // namespace

std::vector<ControlPlace> controlPlaces()
{
    std::vector<ControlPlace> all;
    for (const pad::StoredControl& c : pad::storedControls()) {
        std::string name(c.name);
        if (c.index >= 0)
            name += "(" + std::to_string(c.index) + ")";
        const AreaOf* area = areaOf(c.name);
        const pad::test::TwipsBox box = pad::test::twipsBox(c);
        ControlPlace place{name,
                           box.left,
                           box.top,
                           box.right,
                           box.bottom,
                           false,
                           area ? area->ground : Ground::Unknown,
                           area ? area->legend : Legend::None};
        // A line keeps its ends in their stored order: the checks walk it from the first to the second.
        if (c.kind == pad::StoredControl::Kind::Line)
            place = {name, c.x1, c.y1, c.x2, c.y2, true, place.ground, place.legend};
        // Start-up moves the volume bars and pan lamps from their stored places: the bars to x 5400 + 200 i with
        // the bottom at 3500 (checked up to the full-volume top, 2500), the lamps to their rest places.
        if (c.name == "Line1") {
            const double x = 5400 + 200 * c.index;
            place = {name, x, 2500, x, 3500, true, place.ground, place.legend};
        } else if (c.name == "Shape1") {
            const double lampTop[4] = {2870, 3045, 3215, 3385};
            const double left = 10250 + 650 * (c.index % 4), top = lampTop[c.index / 4];
            place = {name, left, top, left + c.width, top + c.height, false, place.ground, place.legend};
        }
        all.push_back(std::move(place));
    }
    return all;
}

}  // namespace assets_test
