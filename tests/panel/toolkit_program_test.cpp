// SPDX-License-Identifier: GPL-3.0-or-later
// The program services that the operating system answers: the file-exists test, the application folder, the
// general date-and-time text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/toolkit/program_services.h"

namespace pad {
namespace {

// The desktop parts are not under test here.
struct OsOnlyServices : ProgramServices {
    void end() override {}
    float screenWidth() const override { return 0; }
    float screenHeight() const override { return 0; }
    void msgBox(const std::string&) override {}
    // Throws instead of returning a chooser, as there is none to refer to; a test that reached it
    // would fail loudly.
    FileChooser& fileChooser() override { throw std::logic_error("no chooser"); }
};

namespace fs = std::filesystem;

struct FileExistsFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("pad-exists-" + std::to_string(::getpid()));
        // A folder with an audio extension, so that a test going by the name alone would be
        // caught.
        fs::create_directories(dir / "folder.mp3");
        std::ofstream(dir / "sample.mp3") << "not audio";
        // The temporary stream creates the file and closes it at the end of the statement, leaving
        // a file of zero bytes.
        std::ofstream(dir / "empty.wav");
        fs::create_symlink(dir / "sample.mp3", dir / "link.mp3");
        // The target is never created, which a symbolic link allows; the link exists but leads
        // nowhere.
        fs::create_symlink(dir / "gone.mp3", dir / "dangling.mp3");
        fs::create_symlink(dir / "folder.mp3", dir / "folderlink");
    }
    // Removing the tree deletes the links themselves and doesn't follow them.
    void TearDown() override { fs::remove_all(dir); }
};

// The answer depends on what a path leads to after links are followed: link.mp3 counts, folderlink
// and dangling.mp3 don't. Size and content play no part, so the empty file counts. /dev/null
// exists but is a device, and the empty path must give false without throwing.
TEST_F(FileExistsFixture, YesOnlyForAnOrdinaryFile)
{
    OsOnlyServices program;
    struct Case {
        std::string path;
        bool exists;
    };
    const Case cases[] = {
        {(dir / "sample.mp3").string(), true},
        {(dir / "empty.wav").string(), true},
        {(dir / "link.mp3").string(), true},
        {(dir / "folder.mp3").string(), false},
        {(dir / "folderlink").string(), false},
        {(dir / "dangling.mp3").string(), false},
        {(dir / "missing.mp3").string(), false},
        {dir.string(), false},
        {"", false},
        {"/dev/null", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(program.fileExists(c.path), c.exists) << c.path;
}

// A program file with what lies round it, built in a temporary folder.
struct ProgramTreeFixture : ::testing::Test {
    fs::path root;
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("pad-tree-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // Creates the folder with its missing parents and returns its full path; calling it for a
    // folder that exists is harmless.
    fs::path folder(const std::string& relative)
    {
        fs::create_directories(root / relative);
        return root / relative;
    }
};

// From the program's folder the rule goes one level up and then to share/padsampler; if that isn't
// a folder, the program's own is used. For usr/bin/padsampler that is usr/share/padsampler. For
// usr/lib/padsampler/padsampler the place looked at is usr/lib/share/padsampler, so the existing
// usr/share/padsampler is ignored.
TEST_F(ProgramTreeFixture, TheShareFolderBesideTheProgramsFolderElseTheProgramsOwn)
{
    struct Case {
        std::string what;
        std::string program;  // relative to the root
        std::function<void(ProgramTreeFixture&)> build;
        std::string folder;  // expected, relative to the root
    };
    const std::vector<Case> cases = {
        {"installed or built: bin/ beside share/padsampler", "usr/bin/padsampler",
         [](ProgramTreeFixture& f) { f.folder("usr/share/padsampler"); }, "usr/share/padsampler"},
        {"a program copied alone into a folder with its kit", "kit/padsampler", [](ProgramTreeFixture&) {}, "kit"},
        {"share/ without a padsampler folder", "usr/bin/padsampler",
         [](ProgramTreeFixture& f) { f.folder("usr/share/other"); }, "usr/bin"},
        {"share/padsampler an ordinary file", "usr/bin/padsampler",
         [](ProgramTreeFixture& f) { std::ofstream(f.folder("usr/share") / "padsampler") << "not a folder"; },
         "usr/bin"},
        {"share/padsampler a link to a folder", "usr/bin/padsampler",
         [](ProgramTreeFixture& f) {
             // The expected result is the path of the link, not "elsewhere": the link is followed
             // to see that it is a folder, but isn't resolved in the answer.
             fs::create_directory_symlink(f.folder("elsewhere"), f.folder("usr/share") / "padsampler");
         },
         "usr/share/padsampler"},
        {"only the share folder beside the program's own folder counts", "usr/lib/padsampler/padsampler",
         [](ProgramTreeFixture& f) { f.folder("usr/share/padsampler"); }, "usr/lib/padsampler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so the tree has to be emptied here; a share folder
        // from one case would change the answer of the next.
        fs::remove_all(root);
        const fs::path program = folder(fs::path(c.program).parent_path().string()) / "padsampler";
        std::ofstream(program) << "program";
        c.build(*this);
        EXPECT_EQ(ProgramServices::appFolderOf(program), (root / c.folder).string());
    }
}

TEST(ApplicationFolder, IsFoundFromTheRunningProgramFileWithNoSeparatorAppended)
{
    OsOnlyServices program;
    const std::string folder = program.appPath();
    // Has to stop the test on failure, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // On Linux /proc/self/exe is a link to the running program file, so the expected folder comes
    // from the test program's real location, wherever it was built.
    EXPECT_EQ(folder, ProgramServices::appFolderOf(fs::read_symlink("/proc/self/exe")));
}

// tm_mon counts from 0 and tm_year from 1900, so 0 and 127 must print as 01 and 2027. The day
// comes before the month, and single digits are padded with a zero, which is what keeps the
// separators at fixed places.
TEST(GeneralDateTime, DayMonthYearThenTimeWithSeparatorsAtFixedPlaces)
{
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 0;
    t.tm_year = 2027 - 1900;
    t.tm_hour = 9;
    t.tm_min = 3;
    t.tm_sec = 7;
    const std::string text = ProgramServices::generalDateTime(t);
    EXPECT_EQ(text, "05/01/2027 09:03:07");
    // The recorder overwrites the characters at 1-based places 3, 6, 11, 14 and 17.
    for (std::size_t place : {3u, 6u, 11u, 14u, 17u})
        EXPECT_TRUE(std::string("/ :").find(text[place - 1]) != std::string::npos) << place;
    OsOnlyServices program;
    // The clock moves, so only the length is checked: 10 for the date, 1 for the space and 8 for
    // the time make 19.
    EXPECT_EQ(program.now().size(), 19u);
}

}  // namespace
}  // namespace pad
