// The program services that the operating system answers: the file-exists test, the application folder, the
// general date-and-time text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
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
    FileChooser& fileChooser() override { throw std::logic_error("no chooser"); }
};

namespace fs = std::filesystem;

struct FileExistsFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("pad-exists-" + std::to_string(::getpid()));
        fs::create_directories(dir / "folder.mp3");
        std::ofstream(dir / "sample.mp3") << "not audio";
        std::ofstream(dir / "empty.wav");
        fs::create_symlink(dir / "sample.mp3", dir / "link.mp3");
        fs::create_symlink(dir / "gone.mp3", dir / "dangling.mp3");
        fs::create_symlink(dir / "folder.mp3", dir / "folderlink");
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(FileExistsFixture, YesOnlyForAnOrdinaryFile)
{
    OsOnlyServices program;
    struct Case {
        std::string path;
        bool exists;
    };
    const Case cases[] = {
        {(dir / "sample.mp3").string(), true},      {(dir / "empty.wav").string(), true},
        {(dir / "link.mp3").string(), true},        {(dir / "folder.mp3").string(), false},
        {(dir / "folderlink").string(), false},     {(dir / "dangling.mp3").string(), false},
        {(dir / "missing.mp3").string(), false},    {dir.string(), false},
        {"", false},                                {"/dev/null", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(program.fileExists(c.path), c.exists) << c.path;
}

TEST(ApplicationFolder, IsTheProgramFilesFolderWithNoSeparatorAppended)
{
    OsOnlyServices program;
    const std::string folder = program.appPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path(), fs::canonical(folder));
}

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
    EXPECT_EQ(program.now().size(), 19u);
}

}  // namespace
}  // namespace pad
