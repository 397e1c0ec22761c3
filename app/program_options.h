// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player may set when starting the program: `padsampler [OPTIONS] [SET]`. Every option is optional; without any the
// program behaves as it always has. Environment variables named below stand in for an option that is not given.

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/quantise.h"
#include "platform/audio/output_kind.h"

namespace pad {

struct ProgramOptions {
    // Frames per output period on a pulse server; 0 leaves the engine's default. --period N or PADSAMPLER_PERIOD.
    int period = 0;
    // The output tried first: --output auto|jack|pipewire|pulse|sdl. One that is not there is said, and the
    // others are tried after it.
    OutputKind output = OutputKind::Auto;
    // The recorder takes what the pads play rather than the sound input, until changed on rec's menu.
    // --record-mix.
    bool recordMix = false;
    // A note-on's velocity sets the loudness of its start; false plays every note-on as hard as a click. --no-velocity.
    bool velocity = true;
    // A folder holding S1.mp3 .. S16.mp3, B1.mp3 and B2.mp3 to start with in place of the program's own kit; empty:
    // the program's kit. --kit FOLDER.
    std::string kitFolder;
    // Beats per minute of the panel's clock, 20..300. --tempo BPM.
    double tempo = 120.0;
    // When looping starts (and their stops) take effect: at once, on the next beat or bar. --quantise now|beat|bar.
    Quantise quantise = Quantise::Now;
    // Join an Ableton Link session at start. --link.
    bool link = false;
    // A set file (.padset) to start with, after the kit; empty: a fresh start. The one word that is not an option.
    std::string setFile;
};

struct ParsedOptions {
    ProgramOptions options;
    bool helpAsked = false;
    std::string error;  // non-empty: the words are not understood, nothing is started
};

// The arguments after the program's name, as Qt leaves them (its own, such as -platform, are taken out already).
// `environment` looks a variable up (getenv in the program, a table in tests).
ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments,
                                  const std::optional<std::string> (*environment)(const char* name));

// The text that --help prints.
std::string programUsage();

}  // namespace pad
