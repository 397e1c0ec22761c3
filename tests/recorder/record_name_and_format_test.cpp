// SPDX-License-Identifier: GPL-3.0-or-later
// The take's file name from the date and time, and the format command with its derived numbers.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "platform/toolkit/program_services.h"
#include "platform/toolkit/toolkit_error.h"
#include "recorder/capture_format.h"
#include "recorder/record_file_name.h"
#include "tests/recorder/recorder_fixture.h"

namespace pad::test {
namespace {

TEST(RecordFileName, OverwritesTheFivePositionsAndNeverKeepsASeparator)
{
    const struct {
        const char* dateTime;
        const char* name;
    } cases[] = {
        {"22/12/2026 15:04:05", "22_12_2026_15_04_05.WAV"},
        {"01/02/2026 03:04:05", "01_02_2026_03_04_05.WAV"},
        // Another layout is overwritten at the same places all the same.
        {"2026-12-22 15:04:05", "20_6-_2-22_15_04_05.WAV"},
        // A short text: positions past its end are skipped; stray separators still go.
        {"1/2/26 3:04", "1___2_ 3:0_.WAV"},
        {"", ".WAV"},
        {"22\\12\\2026 15:04:05 /x", "22_12_2026_15_04_05 _x.WAV"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordFileName(c.dateTime), c.name) << c.dateTime;
}

// Whatever the locale, the clock's text is the day-first, zero-padded form the name relies on.
TEST(RecordFileName, ComesFromTheClockInOneFixedForm)
{
    std::tm local{};
    local.tm_mday = 3;
    local.tm_mon = 0;
    local.tm_year = 2027 - 1900;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    EXPECT_EQ(recordFileName(ProgramServices::generalDateTime(local)), "03_01_2027_09_05_07.WAV");

    TestProgram program;
    const std::time_t before = std::time(nullptr);
    const std::string name = recordFileName(program.now());
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(std::regex_match(name, std::regex(R"(\d\d_\d\d_\d{4}_\d\d_\d\d_\d\d\.WAV)"))) << name;
    std::tm parsed{};
    ASSERT_NE(::strptime(name.c_str(), "%d_%m_%Y_%H_%M_%S", &parsed), nullptr);
    parsed.tm_isdst = -1;
    const std::time_t named = std::mktime(&parsed);
    EXPECT_GE(named, before);
    EXPECT_LE(named, after);
}

TEST(CaptureFormat, DerivesAlignmentAndByteRate)
{
    EXPECT_EQ(captureSetCommand(16.0f, 2.0f, 44100),
              "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400");
    // Halves round to the even neighbour: 12/8 = 1.5 gives 2, 20/8 = 2.5 gives 2, 28/8 = 3.5 gives 4.
    const struct {
        float bits, channels;
        std::int32_t rate;
        const char* command;
    } cases[] = {
        {12, 1, 8000, "set capture alignment 2 bitspersample 12 samplespersec 8000 channels 1 bytespersec 16000"},
        {20, 1, 8000, "set capture alignment 2 bitspersample 20 samplespersec 8000 channels 1 bytespersec 16000"},
        {28, 1, 8000, "set capture alignment 4 bitspersample 28 samplespersec 8000 channels 1 bytespersec 32000"},
        {8, 1.5f, 22050, "set capture alignment 2 bitspersample 8 samplespersec 22050 channels 1.5 bytespersec 44100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captureSetCommand(c.bits, c.channels, c.rate), c.command);
}

TEST(CaptureFormat, ByteRateBeyond32BitsIsAnOverflowAndSendsNothing)
{
    EXPECT_THROW(captureSetCommand(16.0f, 2.0f, 600'000'000), ToolkitError);
    EXPECT_THROW(captureSetCommand(1e20f, 2.0f, 44100), ToolkitError);

    EventLog log;
    auto mci = std::make_shared<ScriptedInterpreter>(log);
    InstalledInterpreter installed(mci);
    AudioEngine engine(std::make_unique<ManualDevice>(44100, 256), 18);
    TestProgram program;
    Form1 form(engine, program);
    EXPECT_THROW(form.RecordWave(16.0f, 2.0f, 600'000'000), ToolkitError);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace pad::test
