// SPDX-License-Identifier: GPL-3.0-or-later
// The set file as players will hand it over: the table of files in cases/ (also the fuzzer's seeds), each read
// as a set in a folder of the test's own, saves that keep every field and store paths relative only where they
// should, and a save stopped between writing and renaming, which must leave the old set readable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sets/set_file.h"

namespace pad {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so comparisons see the exact bytes. A file that cannot be opened gives an empty
// string, not an error.
std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// caller goes on.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Owns one fresh directory for the length of a test; two of them in one test never share a path.
struct Folder {
    Folder()
    {
        // mkdtemp replaces the six X characters in place, so the name has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/padset-test-XXXXXX";
        path = mkdtemp(name);
    }
    // Runs also when an ASSERT leaves the test early, since that is an ordinary return from the
    // test body.
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

struct Case {
    const char* file;
    // Only the start of the message is compared, so a row may stop before the details that follow,
    // as in "the file is damaged: ".
    const char* refusedWith;  // nullptr: read as a set
};

// Every file of cases/ is named here: a new one must say what it should give.
const Case Cases[] = {
    {"good.padset", nullptr},
    {"with_timing.padset", nullptr},
    {"without_notes.padset", nullptr},
    {"absolute_path.padset", nullptr},
    {"relative_above.padset", nullptr},
    {"spaces_and_non_ascii.padset", nullptr},
    {"empty.padset", "the file is empty"},
    {"truncated.padset", "the file is damaged: "},
    {"sound_file.padset", "the file is damaged: "},
    {"array_not_object.padset", "the file is not a set"},
    {"wrong_format.padset", "the file is not a set"},
    {"newer_version.padset", "the set was saved by a newer version of the program (set version 2"},
    {"version_not_a_number.padset", "the file is damaged: its version"},
    {"notes_twice.padset", "the file is damaged: pad 2's MIDI note"},
    {"unknown_record_source.padset", "the file is damaged: its record source"},
    {"volume_out_of_range.padset", "the file is damaged: pad 4's volume"},
    {"balance_between_steps.padset", "the file is damaged: pad 4's balance"},
    {"fifteen_pads.padset", "the file is damaged: it does not hold sixteen pads"},
};

class SetCases : public ::testing::TestWithParam<Case> {};

// Each row is copied into a folder of its own before it is read. A row whose file is missing fails
// here, because copy_file throws.
TEST_P(SetCases, ReadsOrRefusesWithItsReason)
{
    const Case& c = GetParam();
    Folder folder;
    const fs::path copy = folder.path / c.file;
    fs::copy_file(fs::path(PAD_SET_CASES) / c.file, copy);
    const SetReading reading = readSetFile(copy.string());
    if (!c.refusedWith) {
        // The reason is printed on failure, so a good file that is refused says why in the test
        // log.
        ASSERT_TRUE(reading.set.has_value()) << reading.error;
        EXPECT_EQ(reading.error, "");
        return;
    }
    EXPECT_FALSE(reading.set.has_value());
    // rfind with start position 0 can match only at the very beginning, which makes this a "starts
    // with" test: a message that holds the words further on gives npos and fails.
    EXPECT_EQ(reading.error.rfind(c.refusedWith, 0), 0u) << reading.error;
}

// Test names may hold only letters, digits and underscores, so the name is cut at the first dot:
// "good.padset" becomes "good". Two files that differ only after the dot would clash.
INSTANTIATE_TEST_SUITE_P(Table, SetCases, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

// Covers the direction SetCases cannot: a file added to the folder without a row would otherwise
// go untested.
TEST(SetCasesTable, NamesEveryFileOfTheFolder)
{
    for (const auto& entry : fs::directory_iterator(PAD_SET_CASES)) {
        const std::string name = entry.path().filename().string();
        bool named = false;
        for (const Case& c : Cases)
            named = named || name == c.file;
        EXPECT_TRUE(named) << name << " is in cases/ but not in the table";
    }
}

TEST(SetReading, PathsResolveAgainstTheSetsFolderAndKeepEveryByte)
{
    Folder folder;
    const fs::path base = folder.path / "gig night";
    fs::create_directories(base);
    // Copies one case beside the others and reads it there. It returns a value, so it cannot use
    // ASSERT; a refused file is reported by EXPECT and an empty PadSet goes back, so the later
    // checks fail without dereferencing nothing.
    const auto read = [&](const char* file) {
        fs::copy_file(fs::path(PAD_SET_CASES) / file, base / file, fs::copy_options::overwrite_existing);
        SetReading reading = readSetFile((base / file).string());
        EXPECT_TRUE(reading.set) << file << ": " << reading.error;
        return reading.set.value_or(PadSet{});
    };
    const PadSet good = read("good.padset");
    EXPECT_EQ(good.pads[0].sample, (base / "kit/S1.wav").string());
    EXPECT_EQ(good.background[1], "/srv/loops/B2.wav");
    // Compares a whole pad at once: sample, volume 73, balance -30 and no loop.
    EXPECT_EQ(good.pads[1], (SetPad{(base / "kit/S2.wav").string(), 73, -30, false}));
    EXPECT_TRUE(good.pads[4].loop);
    EXPECT_TRUE(good.recordPadMix);
    ASSERT_TRUE(good.notes);
    EXPECT_EQ((*good.notes)[15], 51);

    EXPECT_EQ(read("absolute_path.padset").pads[0].sample, "/home/player/samples/kick.wav");
    // The stored path climbs out of "gig night", so the result lies beside that folder and has no
    // ".." left in it.
    EXPECT_EQ(read("relative_above.padset").pads[0].sample, (folder.path / "shared/snare.wav").string());
    EXPECT_EQ(read("spaces_and_non_ascii.padset").pads[0].sample,
              (base / "my samples/Grüße – ünïcødé 鼓.wav").string());
    EXPECT_FALSE(read("without_notes.padset").notes.has_value());
    const SetTiming timing = read("with_timing.padset").timing;
    // Timing values are kept as the JSON text they were written in, which is why the middle one
    // still has its quotes.
    EXPECT_EQ(timing, (SetTiming{"126.5", "\"1/4\"", "true"}));
}

TEST(SetReading, AFolderOrNothingInPlaceOfTheFileIsRefused)
{
    Folder folder;
    // The name has the right ending, so only a check of what is really there can refuse it.
    fs::create_directories(folder.path / "looks like.padset");
    EXPECT_EQ(readSetFile((folder.path / "looks like.padset").string()).error, "it is not a file");
    EXPECT_EQ(readSetFile((folder.path / "gone.padset").string()).error, "there is no such file");
}

TEST(SetWriting, StoresPathsRelativeOnlyInsideTheSetsFolder)
{
    const std::string folder = "/home/player/sets";
    // The table: the sample as the panel has it, and as the set stores it.
    const std::pair<const char*, const char*> rows[] = {
        {"/home/player/sets/kick.wav", "kick.wav"},
        {"/home/player/sets/drums/a b/snare ü.wav", "drums/a b/snare ü.wav"},
        {"/home/player/sets2/kick.wav", "/home/player/sets2/kick.wav"},  // a sibling with the same prefix
        {"/home/player/kick.wav", "/home/player/kick.wav"},
        {"/home/player/sets/../other/kick.wav", "/home/player/other/kick.wav"},
        {"", ""},
    };
    // Checks both directions for each row. The folder and samples are plain text here; the test
    // creates none of them.
    for (const auto& [sample, stored] : rows) {
        EXPECT_EQ(storedSamplePath(sample, folder), stored) << sample;
        if (*sample) {
            // The way back gives the normalised path, not the original spelling:
            // "/home/player/sets/../other/kick.wav" returns as "/home/player/other/kick.wav". The
            // empty row is left out, as it names no sample.
            EXPECT_EQ(resolvedSamplePath(stored, folder), fs::path(sample).lexically_normal().string());
        }
    }
}

// Builds a set with varied values, so that a field lost or swapped between pads shows up when the
// saved set is compared. The samples it names are not created.
PadSet everyFieldChanged(const fs::path& folder)
{
    PadSet set;
    // Volumes run from 100 down to 55 and balances from -100 to 50 in steps of ten; pad index 4,
    // for example, gets volume 88, balance -60 and no loop.
    for (int i = 0; i < 16; ++i)
        set.pads[i] = SetPad{(folder / ("pad " + std::to_string(i + 1) + " é.wav")).string(), 100 - i * 3,
                             (i % 21 - 10) * 10, i % 3 == 0};
    // One sample outside the folder and one empty pad, so both special cases of path storing go
    // through a real save.
    set.pads[6].sample = "/somewhere/else/tone.wav";
    set.pads[7].sample = "";
    set.background = {(folder / "loops/B1.flac").string(), "/srv/B2.ogg"};
    set.recordPadMix = true;
    std::array<int, 16> notes{};
    // 5 and 16 have no common factor, so the sixteen notes 60 to 75 are all different, as a set
    // that uses a note twice is refused. Index 3 gives 75 and index 4 gives 64.
    for (int i = 0; i < 16; ++i)
        notes[i] = 60 + (i * 5) % 16;
    // Takes the place of 73, so a pad without a note is saved among pads that have one.
    notes[9] = NoNote;
    set.notes = notes;
    // The grid is a nested object, to show that timing text of any JSON shape survives the round
    // trip.
    set.timing = SetTiming{"98", "{\"grid\":\"1/8\"}", "false"};
    return set;
}

TEST(SetWriting, WhatIsSavedIsReadBackWholeAndRelativePathsAreRelative)
{
    Folder folder;
    const PadSet set = everyFieldChanged(folder.path);
    const fs::path file = folder.path / "Abend in Köln.padset";
    std::string error;
    ASSERT_TRUE(writeSetFile(set, file.string(), error)) << error;
    const SetReading reading = readSetFile(file.string());
    ASSERT_TRUE(reading.set) << reading.error;
    EXPECT_EQ(*reading.set, set);
    // Equality after reading would also hold if absolute paths were stored, so the text of the
    // file itself is searched.
    const std::string text = contentsOf(file);
    EXPECT_NE(text.find("\"pad 1 é.wav\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"loops/B1.flac\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"/somewhere/else/tone.wav\""), std::string::npos) << text;
    EXPECT_EQ(text.find(folder.path.string()), std::string::npos) << "the set's own folder is not stored";

    // Moved elsewhere with its samples, it names them in the new place.
    Folder moved;
    // Only the set is copied, not its samples: reading resolves names whether or not the files
    // exist.
    fs::copy_file(file, moved.path / "copy.padset");
    const SetReading again = readSetFile((moved.path / "copy.padset").string());
    ASSERT_TRUE(again.set);
    EXPECT_EQ(again.set->pads[0].sample, (moved.path / "pad 1 é.wav").string());
    EXPECT_EQ(again.set->pads[6].sample, "/somewhere/else/tone.wav");
}

TEST(SetWriting, AFailedSaveReportsWhyAndLeavesNoFile)
{
    Folder folder;
    std::string error;
    EXPECT_FALSE(writeSetFile(PadSet{}, (folder.path / "no such folder/x.padset").string(), error));
    EXPECT_NE(error, "");
    fs::create_directories(folder.path / "a folder.padset");
    // Cleared so that the second check cannot pass on the message of the first failure.
    error.clear();
    EXPECT_FALSE(writeSetFile(PadSet{}, (folder.path / "a folder.padset").string(), error));
    EXPECT_NE(error, "");
    // The folder that stood in the way must survive the failed save.
    EXPECT_TRUE(fs::is_directory(folder.path / "a folder.padset"));
}

TEST(MissingSamples, NamesEachSampleThatIsNotAnOrdinaryFileOnce)
{
    Folder folder;
    writeText(folder.path / "there.wav", "x");
    fs::create_directories(folder.path / "a folder.wav");
    PadSet set;
    set.pads[0].sample = (folder.path / "there.wav").string();
    set.pads[1].sample = (folder.path / "gone.wav").string();
    set.pads[2].sample = (folder.path / "a folder.wav").string();
    set.pads[3].sample = (folder.path / "gone.wav").string();
    set.background[0] = "/no/such/$(touch pwned).wav";
    // Pads come first and backgrounds after them. The name used by pads 1 and 3 appears once, and
    // the folder counts as missing although something exists under that path.
    EXPECT_EQ(missingSamples(set),
              (std::vector<std::string>{set.pads[1].sample, set.pads[2].sample, set.background[0]}));
    // The background's name holds shell syntax; had it passed through a shell, this file would now
    // be in the working directory.
    EXPECT_FALSE(fs::exists("pwned"));
}

// A save stopped with its temporary file written and the old set not yet replaced (the program's own stop before
// the rename, PADSAMPLER_TEST_STOP_BEFORE_RENAME), then killed there: the old set is whole and reads as before.
TEST(InterruptedSave, KilledBeforeTheRenameLeavesTheOldSetReadable)
{
    Folder folder;
    const fs::path file = folder.path / "gig.padset";
    PadSet old;
    // A value to recognise the old set by when it is read back at the end.
    old.pads[2].volume = 11;
    std::string error;
    ASSERT_TRUE(writeSetFile(old, file.string(), error)) << error;
    const std::string before = contentsOf(file);

    // The save runs in a child process, so that it can be stopped and killed while the test looks
    // on.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the variable exists only in the child and the parent's own saves
        // run through.
        setenv("PADSAMPLER_TEST_STOP_BEFORE_RENAME", "1", 1);
        std::string ignored;
        writeSetFile(everyFieldChanged(folder.path), file.string(), ignored);
        // Reached only if the save did not stop. _exit leaves without unwinding, so the child's
        // copy of Folder does not delete the directory the parent still uses.
        _exit(0);
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped child too; without it the test would wait for
    // ever.
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the save ran to its end without stopping";
    // The new set is written in the set's folder but has no name yet (Qt uses an unnamed file there where the
    // system offers one, else a named temporary file): it is found through the stopped program's open files.
    bool written = false;
    // The closing slash keeps a neighbouring folder whose name merely begins the same from
    // matching.
    const std::string folderText = folder.path.string() + "/";
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd")) {
        std::error_code failure;
        const std::string target = fs::read_symlink(fd.path(), failure).string();
        // The entry is opened through /proc, which works even for a file without a name. The
        // background path searched for is in the new set only, so the old file cannot satisfy the
        // check.
        if (!failure && target.rfind(folderText, 0) == 0)
            written = written || contentsOf(fd.path()).find("\"loops/B1.flac\"") != std::string::npos;
    }
    EXPECT_TRUE(written) << "the program did not hold the new set in the set's folder";
    EXPECT_EQ(contentsOf(file), before) << "the old set changed before the rename";
    // SIGKILL ends even a stopped process and cannot be caught, so no clean-up code of the child
    // gets to run. The wait that follows makes sure it is gone before the folder is examined.
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(contentsOf(file), before);
    std::size_t names = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path))
        ++names;
    EXPECT_EQ(names, 1u) << "a half set was left beside the old one";
    const SetReading reading = readSetFile(file.string());
    ASSERT_TRUE(reading.set) << reading.error;
    EXPECT_EQ(*reading.set, old);
}

}  // namespace
}  // namespace pad
