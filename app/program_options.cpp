// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace pad {

namespace {

// Periods the output can be asked for; outside them a pulse server either refuses or rounds far away.
constexpr int MinPeriod = 16;
constexpr int MaxPeriod = 4096;

// Writes period only when the whole text is a number within both limits, which are included; on
// failure it sets error and leaves period as it was. Spaces or a plus sign in front are refused
// too, because from_chars skips neither.
bool readPeriod(const std::string& text, int& period, std::string& error)
{
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters: "128k" parses as 128 but
    // stops at the k. Empty text and a number too large for int come back as a failure code.
    if (failure != std::errc() || end != text.data() + text.size() || value < MinPeriod || value > MaxPeriod) {
        error = "the period must be a number of frames from " + std::to_string(MinPeriod) + " to " +
                std::to_string(MaxPeriod) + ", not \"" + text + "\"";
        return false;
    }
    period = value;
    return true;
}

bool readTempo(const std::string& text, double& tempo, std::string& error)
{
    double value = 0.0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range is tested as a negated "inside" because from_chars also reads "nan": every
    // comparison with it is false, so the negation refuses it, where "value < 20 || value > 300"
    // would let it through.
    if (failure != std::errc() || end != text.data() + text.size() || !(value >= 20.0 && value <= 300.0)) {
        error = "the tempo must be a number of beats per minute from 20 to 300, not \"" + text + "\"";
        return false;
    }
    tempo = value;
    return true;
}

// A word that names a set: not an option, and ending in the sets' suffix, so that a sample or a folder named by
// mistake is refused rather than read as a set.
bool isSetName(const std::string& word)
{
    const std::string suffix = ".padset";
    // The size must exceed the suffix's seven characters, which refuses a bare ".padset" and keeps
    // the subtraction from wrapping. For "my.padset", nine characters long, the comparison starts
    // at position 2. Case counts, so "my.PADSET" is no set.
    return !word.empty() && word[0] != '-' && word.size() > suffix.size() &&
           word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Reads the words left to right and returns at the first error, with the options read so far still
// filled in, so look at error before using them. An option given twice keeps its last value; a
// second set is an error.
ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments,
                                  const std::optional<std::string> (*environment)(const char* name))
{
    ParsedOptions parsed;
    bool periodGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // "--name value" and "--name=value" both work.
        std::string name = word;
        std::optional<std::string> inlineValue;
        // Only words starting with "--" are split, and at the first equals sign: "--kit=a=b" gives
        // the value "a=b", while a set called "a=b.padset" stays whole.
        if (const auto equals = word.find('='); word.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = word.substr(0, equals);
            inlineValue = word.substr(equals + 1);
        }
        // Gives the option's value and, when it is the following word, moves i on so that the loop
        // does not read that word again. Call it once per option at most. The next word is taken
        // whatever it looks like: after "--kit", "--link" would be the folder's name.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < arguments.size())
                return arguments[++i];
            parsed.error = name + " needs a value";
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            parsed.helpAsked = true;
        } else if (name == "--period") {
            const auto text = value();
            // Either step has already written the error when it fails, so returning is enough.
            if (!text || !readPeriod(*text, parsed.options.period, parsed.error))
                return parsed;
            // Keeps the environment variable from replacing a period given on the command line.
            periodGiven = true;
        } else if (name == "--output") {
            const auto text = value();
            if (!text)
                return parsed;
            const std::pair<const char*, OutputKind> kinds[] = {{"auto", OutputKind::Auto},
                                                                 {"jack", OutputKind::Jack},
                                                                 {"pipewire", OutputKind::PipeWire},
                                                                 {"pulse", OutputKind::Pulse},
                                                                 {"sdl", OutputKind::Sdl}};
            // The text is compared by content and must match a name exactly. An array's iterators
            // are plain pointers, hence the pointer type, and the end pointer means that no name
            // matched.
            const auto* kind = std::find_if(std::begin(kinds), std::end(kinds),
                                            [&](const auto& entry) { return *text == entry.first; });
            if (kind == std::end(kinds)) {
                parsed.error = "--output takes auto, jack, pipewire, pulse or sdl, not \"" + *text + "\"";
                return parsed;
            }
            parsed.options.output = kind->second;
        } else if (name == "--record-mix") {
            // A switch is on by being present, so "--record-mix=no" is refused rather than read as
            // yes.
            if (inlineValue) {
                parsed.error = "--record-mix takes no value";
                return parsed;
            }
            parsed.options.recordMix = true;
        } else if (name == "--no-velocity") {
            if (inlineValue) {
                parsed.error = "--no-velocity takes no value";
                return parsed;
            }
            parsed.options.velocity = false;
        } else if (name == "--kit") {
            const auto text = value();
            if (!text)
                return parsed;
            // An empty kitFolder means the program's own kit, so an empty value, as in "--kit=",
            // must not pass for a folder. Whether the folder exists is for main to check.
            if (text->empty()) {
                parsed.error = "--kit needs a folder";
                return parsed;
            }
            parsed.options.kitFolder = *text;
        } else if (name == "--tempo") {
            const auto text = value();
            if (!text || !readTempo(*text, parsed.options.tempo, parsed.error))
                return parsed;
        } else if (name == "--quantise") {
            const auto text = value();
            if (!text)
                return parsed;
            if (*text == "now") {
                parsed.options.quantise = Quantise::Now;
            } else if (*text == "beat") {
                parsed.options.quantise = Quantise::Beat;
            } else if (*text == "bar") {
                parsed.options.quantise = Quantise::Bar;
            } else {
                parsed.error = "--quantise takes \"now\", \"beat\" or \"bar\", not \"" + *text + "\"";
                return parsed;
            }
        } else if (name == "--link") {
            if (inlineValue) {
                parsed.error = "--link takes no value";
                return parsed;
            }
            parsed.options.link = true;
        } else if (isSetName(word)) {
            // An empty setFile means none has been named yet; isSetName never accepts an empty
            // word, so the test is reliable. Naming the same set twice is refused as well.
            if (!parsed.options.setFile.empty()) {
                parsed.error = "one set at a time, not \"" + parsed.options.setFile + "\" and \"" + word + "\"";
                return parsed;
            }
            parsed.options.setFile = word;
        } else {
            // Quotes the word as typed, with any "=value" part. The hint about sets is added only
            // for a word without a leading dash, which was probably meant as a file.
            parsed.error = "unknown option \"" + word + "\"";
            if (!word.empty() && word[0] != '-')
                parsed.error += " (a set to start with is named FILE.padset)";
            return parsed;
        }
    }
    if (!periodGiven) {
        // Looked up only when --period was absent, so a bad value in the variable cannot stop a
        // start that names its own period. An empty variable counts as unset.
        if (const auto text = environment("PADSAMPLER_PERIOD"); text && !text->empty()) {
            if (!readPeriod(*text, parsed.options.period, parsed.error)) {
                // Names the variable in front of readPeriod's message, since the player typed no
                // such option on this command line.
                parsed.error = "PADSAMPLER_PERIOD: " + parsed.error;
                return parsed;
            }
        }
    }
    return parsed;
}

// The limits and defaults here are plain text: change them together with MinPeriod, MaxPeriod,
// readTempo's range and the defaults in ProgramOptions.
std::string programUsage()
{
    return "usage: padsampler [OPTIONS] [SET.padset]\n"
           "  SET.padset        start with the set saved in that file (right-click the panel to save one)\n"
           "  --period FRAMES   frames per output period on PipeWire or a pulse server (16-4096; default 128,\n"
           "                    raised by itself after repeated dropouts); PADSAMPLER_PERIOD does the same\n"
           "  --output KIND     the output tried first: jack, pipewire (PipeWire's own graph), pulse (the\n"
           "                    pulse server) or sdl; one that is not there is said, and the others play\n"
           "  --output auto     JACK when a JACK server answers, else PipeWire, else the pulse server, else\n"
           "                    SDL (default)\n"
           "  --record-mix      rec records what the pads play (right-click rec to choose); default: the\n"
           "                    sound input\n"
           "  --no-velocity     every MIDI note-on plays the pad as set, whatever its velocity\n"
           "  --kit FOLDER      start with FOLDER's S1.mp3 .. S16.mp3, B1.mp3 and B2.mp3 in place of the\n"
           "                    program's own kit; a file that is missing leaves its pad silent\n"
           "  --tempo BPM       the panel's tempo, 20-300 beats per minute (default 120, the kit's)\n"
           "  --quantise MODE   loops start (and stop) now (default), on the next beat or on the next bar:\n"
           "                    now, beat or bar; right-click SYN to choose while playing\n"
           "  --link            join an Ableton Link session: tempo and bar shared with other programs\n"
           "  --help            this text\n";
}

}  // namespace pad
