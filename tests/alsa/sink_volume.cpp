// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/alsa/sink_volume.h"

#include <cstdio>
#include <regex>
#include <string>

namespace pad::test {

// Runs pactl through the shell and turns its printed text into numbers, or a list of raw volumes
// into its arguments. A nonzero exit status counts as failure both ways, and pactl's error text is
// discarded.
std::optional<SinkVolume> readDefaultSinkVolume()
{
    FILE* pipe = popen("pactl get-sink-volume @DEFAULT_SINK@ 2>/dev/null", "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    if (pclose(pipe) != 0)
        return std::nullopt;
    // "Volume: front-left: 32769 /  50% / -18.06 dB,   front-right: ..."
    static const std::regex channel(R"(([0-9]+) / +([0-9]+)%)");
    SinkVolume volume;
    // Each match adds to both lists, which keeps them equally long: "32769 /  50%" gives raw 32769
    // and percent 50.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), channel); it != std::sregex_iterator(); ++it) {
        volume.raw.push_back(std::stol((*it)[1]));
        volume.percent.push_back(std::stoi((*it)[2]));
    }
    if (volume.raw.empty())
        return std::nullopt;
    return volume;
}

bool setDefaultSinkVolume(const std::vector<long>& raw)
{
    std::string command = "pactl set-sink-volume @DEFAULT_SINK@";
    // {32768, 65536} appends " 32768 65536", one word per value.
    for (long v : raw)
        command += " " + std::to_string(v);
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace pad::test
