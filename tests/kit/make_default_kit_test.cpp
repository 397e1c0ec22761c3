// SPDX-License-Identifier: GPL-3.0-or-later
// The generator run by hand: it writes the whole kit into a folder it is given, the same kit each time, and
// fails loudly when it cannot.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/kit/kit_file.h"

namespace pad::test {
namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"S1",  "S2",  "S3",  "S4",  "S5",  "S6",  "S7",  "S8", "S9",
                              "S10", "S11", "S12", "S13", "S14", "S15", "S16", "B1", "B2"};

// Runs the generator with `arguments` (already quoted) and returns its exit status.
int runGenerator(const std::string& arguments)
{
    const std::string command = std::string("'") + PAD_MAKE_DEFAULT_KIT + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MakeDefaultKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ctest runs each test in a process of its own, side by side: the process id keeps their folders apart.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder = fs::temp_directory_path() / ("kit test " + std::to_string(::getpid()) + " " + test);
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path m_folder;
};

TEST_F(MakeDefaultKit, WritesTheSameEighteenFilesAsTheBuildIntoAFolderItMakes)
{
    const fs::path target = m_folder / "new folder";
    ASSERT_EQ(runGenerator("'" + target.string() + "'"), 0);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(target)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 18u) << "only the kit, no half-written leftovers";
    for (const char* name : kNames) {
        const fs::path written = target / (std::string(name) + ".mp3");
        ASSERT_TRUE(fs::exists(written)) << name;
        EXPECT_EQ(readAll(written), readAll(fs::path(PAD_KIT_FOLDER) / (std::string(name) + ".mp3")))
            << name << " differs from the build's: the kit is not reproducible";
    }
}

TEST_F(MakeDefaultKit, FailsWithoutWritingWhenTheFolderCannotBeMade)
{
    fs::create_directories(m_folder);
    std::ofstream(m_folder / "plain file") << "not a folder";
    EXPECT_NE(runGenerator("'" + (m_folder / "plain file" / "kit").string() + "'"), 0);
    EXPECT_FALSE(fs::exists(m_folder / "plain file" / "kit"));
}

TEST_F(MakeDefaultKit, RefusesToRunWithoutExactlyOneFolder)
{
    EXPECT_EQ(runGenerator(""), 2);
    EXPECT_EQ(runGenerator("a b"), 2);
}

}  // namespace
}  // namespace pad::test
