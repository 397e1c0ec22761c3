// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"

namespace pad {
namespace {

// Feeds command words and a made-up environment to parseProgramOptions and checks the options or
// the error text that come back. The parser reads variables through a plain function pointer,
// which cannot carry state, so the environment sits in this global for lookUp to search. Every
// case goes through parse, which replaces the global before parsing; nothing set by one case
// reaches the next, and the real environment is not consulted by lookUp. Most cases are rows of a
// table run by one loop.
std::map<std::string, std::string> g_environment;

// An absent name gives nullopt, while a variable set to "" gives an optional holding an empty
// string. The two stay distinct here, so treating an empty variable as not set is left to the
// parser.
const std::optional<std::string> lookUp(const char* name)
{
    const auto found = g_environment.find(name);
    return found == g_environment.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Leaving out the second argument installs an empty environment, not the previous one. The map
// must be in place before parseProgramOptions runs, since lookUp reads it during that call.
ParsedOptions parse(std::vector<std::string> words, std::map<std::string, std::string> environment = {})
{
    g_environment = std::move(environment);
    return parseProgramOptions(words, &lookUp);
}

TEST(ProgramOptions, NoWordsKeepEveryDefault)
{
    const ParsedOptions parsed = parse({});
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_FALSE(parsed.helpAsked);
    // 0 stands for no period given; it cannot be confused with a chosen one, because accepted
    // periods run from 16 to 4096.
    EXPECT_EQ(parsed.options.period, 0);
    EXPECT_EQ(parsed.options.output, OutputKind::Auto);
    EXPECT_FALSE(parsed.options.recordMix);
    EXPECT_TRUE(parsed.options.velocity);
    EXPECT_EQ(parsed.options.kitFolder, "");
    EXPECT_EQ(parsed.options.tempo, 120.0);
    EXPECT_EQ(parsed.options.quantise, Quantise::Now);
    EXPECT_FALSE(parsed.options.link);
}

TEST(ProgramOptions, TempoQuantiseAndLink)
{
    struct Case {
        std::vector<std::string> words;
        double tempo;
        Quantise quantise;
        bool link;
    };
    // 20 and 300 are the inclusive ends of the tempo range. 87.5 has an exact binary form, so the
    // plain equality check below holds without a tolerance. In the row with two --quantise options
    // the later "now" must undo "bar", although it equals the default.
    const Case cases[] = {
        {{"--tempo", "100"}, 100.0, Quantise::Now, false},
        {{"--tempo=87.5"}, 87.5, Quantise::Now, false},
        {{"--tempo", "20"}, 20.0, Quantise::Now, false},
        {{"--tempo", "300"}, 300.0, Quantise::Now, false},
        {{"--quantise", "bar"}, 120.0, Quantise::Bar, false},
        {{"--quantise=beat"}, 120.0, Quantise::Beat, false},
        {{"--quantise", "bar", "--quantise", "now"}, 120.0, Quantise::Now, false},
        {{"--link", "--tempo", "140", "--quantise", "bar"}, 140.0, Quantise::Bar, true},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.words);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        EXPECT_EQ(parsed.options.tempo, c.tempo);
        EXPECT_EQ(parsed.options.quantise, c.quantise);
        EXPECT_EQ(parsed.options.link, c.link);
    }
}

TEST(ProgramOptions, PeriodFromTheWordsOrTheEnvironment)
{
    struct Case {
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
        int period;
    };
    // Rows with an empty word list take the period from the variable alone.
    const Case cases[] = {
        {{"--period", "64"}, {}, 64},
        {{"--period=256"}, {}, 256},
        {{}, {{"PADSAMPLER_PERIOD", "512"}}, 512},
        // The word wins over the environment.
        {{"--period", "32"}, {{"PADSAMPLER_PERIOD", "512"}}, 32},
        // An empty variable counts as not set.
        {{}, {{"PADSAMPLER_PERIOD", ""}}, 0},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.words, c.environment);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        EXPECT_EQ(parsed.options.period, c.period);
    }
}

TEST(ProgramOptions, OutputChoice)
{
    struct Case {
        std::vector<std::string> words;
        OutputKind output;
    };
    // In the last row another option stands between the two --output choices, so the repeat is
    // recognised even when the two are not adjacent.
    const Case cases[] = {
        {{"--output", "auto"}, OutputKind::Auto},
        {{"--output", "jack"}, OutputKind::Jack},
        {{"--output", "pipewire"}, OutputKind::PipeWire},
        {{"--output=pulse"}, OutputKind::Pulse},
        {{"--output", "sdl"}, OutputKind::Sdl},
        // The last one given counts.
        {{"--output", "sdl", "--period", "64", "--output", "pipewire"}, OutputKind::PipeWire},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.words);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        // back() needs at least one word in each row, which this table provides.
        EXPECT_EQ(parsed.options.output, c.output) << c.words.back();
    }
}

TEST(ProgramOptions, RecordMixIsASwitch)
{
    EXPECT_TRUE(parse({"--record-mix"}).options.recordMix);
    // A switch does not consume the next word, so "yes" is judged by itself and refused; joined
    // with "=" it is refused as a value instead.
    EXPECT_NE(parse({"--record-mix", "yes"}).error.find("unknown option \"yes\""), std::string::npos);
    EXPECT_NE(parse({"--record-mix=yes"}).error.find("takes no value"), std::string::npos);
}

TEST(ProgramOptions, NoVelocityAloneOrAmongOthers)
{
    const std::vector<std::string> cases[] = {
        {"--no-velocity"},
        {"--period", "64", "--no-velocity"},
        {"--no-velocity", "--output", "pulse"},
    };
    for (const auto& words : cases) {
        const ParsedOptions parsed = parse(words);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        // The option is negative but the field is positive: giving --no-velocity turns the default
        // true into false.
        EXPECT_FALSE(parsed.options.velocity);
    }
    // The other options leave it on.
    EXPECT_TRUE(parse({"--period", "64", "--output", "pulse"}).options.velocity);
}

TEST(ProgramOptions, KitFolderAsGiven)
{
    struct Case {
        std::vector<std::string> words;
        std::string folder;
    };
    // The folder is kept as plain text, spaces included; these names need not exist on disk for
    // the cases to pass.
    const Case cases[] = {
        {{"--kit", "/srv/kits/808"}, "/srv/kits/808"},
        {{"--kit=my kit"}, "my kit"},
        // The last one given counts, and other options keep their meaning beside it.
        {{"--kit", "a", "--period", "64", "--kit", "b"}, "b"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.words);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        EXPECT_EQ(parsed.options.kitFolder, c.folder);
    }
    // --kit takes exactly one word, so --period after it is still read as an option.
    EXPECT_EQ(parse({"--kit", "a", "--period", "64"}).options.period, 64);
}

TEST(ProgramOptions, WordsNotUnderstoodStartNothing)
{
    struct Case {
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
        // A fragment the error must contain, not the whole message. It must not be empty: find("")
        // succeeds at position 0 in any text, and the row would then pass without an error.
        std::string said;
    };
    // Numbers must be used up whole, so "64k" and "120bpm" fail like "abc" does, while 8, 8192,
    // 19.9 and 301 are readable but out of range. Output names are case-sensitive. "--kit" without
    // a word and "--kit=" with an empty one give different messages. A bad variable is reported by
    // its name, so the user knows the words were not at fault.
    const Case cases[] = {
        {{"--period"}, {}, "needs a value"},
        {{"--period", "abc"}, {}, "\"abc\""},
        {{"--period", "64k"}, {}, "\"64k\""},
        {{"--period", "8"}, {}, "from 16 to 4096"},
        {{"--period", "8192"}, {}, "from 16 to 4096"},
        {{}, {{"PADSAMPLER_PERIOD", "fast"}}, "PADSAMPLER_PERIOD"},
        {{"--output", "alsa"}, {}, "\"alsa\""},
        {{"--output", "PipeWire"}, {}, "auto, jack, pipewire, pulse or sdl"},
        {{"--output"}, {}, "--output needs a value"},
        {{"--kit"}, {}, "--kit needs a value"},
        {{"--kit="}, {}, "--kit needs a folder"},
        {{"--loud"}, {}, "unknown option \"--loud\""},
        {{"S1.mp3"}, {}, "unknown option"},
        {{"--no-velocity=yes"}, {}, "takes no value"},
        {{"--velocity"}, {}, "unknown option \"--velocity\""},
        {{"--tempo", "19.9"}, {}, "from 20 to 300"},
        {{"--tempo", "301"}, {}, "from 20 to 300"},
        {{"--tempo", "fast"}, {}, "\"fast\""},
        {{"--tempo", "120bpm"}, {}, "\"120bpm\""},
        {{"--tempo"}, {}, "--tempo needs a value"},
        {{"--quantise", "bars"}, {}, "\"bars\""},
        {{"--link=yes"}, {}, "takes no value"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.words, c.environment);
        EXPECT_NE(parsed.error.find(c.said), std::string::npos) << "got: " << parsed.error;
    }
}

TEST(ProgramOptions, OneSetFileAmongTheOptions)
{
    struct Case {
        std::vector<std::string> words;
        std::string setFile;
        std::string said;  // empty: accepted
    };
    // A leading dash makes a word an option even when it ends in .padset, so "-x.padset" is
    // refused and "./-odd.padset" is the way to name such a file. The suffix alone, ".padset", is
    // no file name. Paths may hold spaces and non-ASCII letters.
    const Case cases[] = {
        {{"gig.padset"}, "gig.padset", ""},
        {{"--kit", "/samples", "/home/player/sets/Abend in Köln.padset"}, "/home/player/sets/Abend in Köln.padset", ""},
        {{"./-odd.padset", "--no-velocity"}, "./-odd.padset", ""},
        {{"a.padset", "b.padset"}, "", "one set at a time"},
        {{"kick.wav"}, "", "unknown option \"kick.wav\" (a set to start with is named FILE.padset)"},
        {{".padset"}, "", "unknown option"},
        {{"-x.padset"}, "", "unknown option \"-x.padset\""},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.words);
        // Accepted rows compare the whole error with "", because searching for an empty fragment
        // would match any error as well.
        if (c.said.empty()) {
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.options.setFile, c.setFile);
        } else {
            EXPECT_NE(parsed.error.find(c.said), std::string::npos) << "got: " << parsed.error;
        }
    }
    EXPECT_EQ(parse({}).options.setFile, "");
}

TEST(ProgramOptions, HelpIsAskedAndNamesEveryOption)
{
    EXPECT_TRUE(parse({"--help"}).helpAsked);
    EXPECT_TRUE(parse({"-h"}).helpAsked);
    // The list is kept by hand: a new option is covered only once its name is added here.
    for (const char* option : {"--period", "--output", "--record-mix", "--no-velocity", "--kit", "--tempo",
                               "--quantise", "--link", "--help"})
        EXPECT_NE(programUsage().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace pad
