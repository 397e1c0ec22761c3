// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set: what a player prepared for a performance, in a small JSON file ending in ".padset". It holds each pad's
// sample, volume, balance and loop flag, the two background pads' samples, the recorder's source and the pads'
// MIDI notes. Sample paths are kept relative to the set's folder when the sample lies in it or below it, absolute
// otherwise; in memory they are always absolute. A set's paths are data: nothing in them is run or expanded.
// Any thread; nothing here touches the panel.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pad {

inline constexpr const char* SetFormatName = "padsampler-set";
inline constexpr int SetFormatVersion = 1;
inline constexpr const char* SetFileSuffix = ".padset";
// A set is a few kilobytes; anything far larger is not one, and is not read into memory.
inline constexpr std::size_t SetFileMaxBytes = 1 << 20;
// The note of a pad whose note another pad has learnt; stored as null.
inline constexpr int NoNote = -1;

struct SetPad {
    std::string sample;  // absolute, or empty for no sample
    int volume = 50;     // 0..100
    int balance = 0;     // -100..100 in steps of 10, as "<" and ">" make it
    bool loop = false;
    friend bool operator==(const SetPad&, const SetPad&) = default;
};

// Fields another part of the program owns (the tempo, the quantisation, Link). The reader keeps each one it finds
// as its compact JSON text and the writer puts it back unchanged, so that a set made by a later build loses nothing
// when saved again here. Read and written in set_file.cpp, readTiming and writeTiming.
struct SetTiming {
    std::optional<std::string> tempo;
    std::optional<std::string> quantise;
    std::optional<std::string> link;
    friend bool operator==(const SetTiming&, const SetTiming&) = default;
};

struct PadSet {
    std::array<SetPad, 16> pads{};            // pad 1 .. pad 16
    std::array<std::string, 2> background{};  // background pad 1 and 2, absolute or empty
    bool recordPadMix = false;                // the recorder takes what the pads play, not the sound input
    // The MIDI note of each pad (0..127, no two alike, or NoNote); none: the controller's default layout.
    std::optional<std::array<int, 16>> notes;
    SetTiming timing;
    friend bool operator==(const PadSet&, const PadSet&) = default;
};

struct SetReading {
    std::optional<PadSet> set;
    std::string error;  // set empty: why the file is not a set, in words for the player
};

// Reads the text of a set whose file lies in `folder` (absolute), which relative sample paths start from.
SetReading parseSet(const std::string& text, const std::string& folder);
// Reads the set file at `path`: refused with a reason when it is missing, not an ordinary file, empty, too large,
// not JSON, not a set, of a newer version or damaged.
SetReading readSetFile(const std::string& path);

// The text of the set for a file in `folder` (absolute).
std::string formatSet(const PadSet& set, const std::string& folder);
// Writes the set to `path` through a temporary file in the same folder, flushed and then renamed over the old
// one: a crash or a full disk leaves the old set as it was. False with a reason when it could not.
bool writeSetFile(const PadSet& set, const std::string& path, std::string& error);

// How a sample path is stored for a set in `folder`: relative when the file lies in the folder or below it.
std::string storedSamplePath(const std::string& sample, const std::string& folder);
// The absolute path that a stored path names for a set in `folder`.
std::string resolvedSamplePath(const std::string& stored, const std::string& folder);

// The samples of the set (pads and background, no empty ones, each once) that are not ordinary files.
std::vector<std::string> missingSamples(const PadSet& set);

}  // namespace pad
