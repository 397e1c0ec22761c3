// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's logic against a scripted command interpreter: the commands and their order, what each failure
// skips, the message, the clock, the blinking, and the repaints around the save.

#include "tests/recorder/recorder_fixture.h"

#include <fstream>

namespace pad::test {
namespace {

const std::string SetCommand =
    "cmd set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400";
const EventLog StartCommands = {"cmd close all", "cmd open new type waveaudio alias capture", SetCommand,
                                "cmd record capture"};
const std::string Name = "22_12_2026_15_04_05.WAV";

class Recorder : public RecorderTest {
protected:
    Recorder() { program.time = "22/12/2026 15:04:05"; }

    // A started recording, with the log emptied.
    void started()
    {
        form.rec.click();
        ASSERT_EQ(form.rec.Caption(), "REC");
        log.clear();
    }

    std::shared_ptr<ScriptedInterpreter> mci = std::make_shared<ScriptedInterpreter>(log);
    InstalledInterpreter installed{mci};
};

TEST_F(Recorder, StartSendsFourCommandsAndShowsRecording)
{
    form.rec.click();
    EXPECT_EQ(log, StartCommands);
    EXPECT_EQ(form.rec.Caption(), "REC");
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    EXPECT_EQ(form.RecordFileName, Name);
    EXPECT_EQ(form.Label4.Caption(), "");  // the clock shows at the first tick
    EXPECT_TRUE(program.messages.empty());
}

TEST_F(Recorder, StopSavesBetweenTheWaitNoticeAndItsClearing)
{
    started();
    ticks(3);
    form.stop.click();
    EXPECT_EQ(log, (EventLog{"refresh  Wait! Saving...", "cmd stop capture", "cmd save capture " + Name,
                             "cmd close capture", "refresh "}));
    EXPECT_EQ(form.rec.Caption(), "");
    EXPECT_EQ(form.rec.BackColor(), colour::Red);  // after an odd number of ticks it was light red
    EXPECT_EQ(form.Label1.Caption(), "");
    EXPECT_EQ(form.Label4.Caption(), "0 : 3");  // keeps the last reading
    EXPECT_EQ(form.RecSeconds, 3);
    EXPECT_TRUE(program.messages.empty());
}

struct FailureCase {
    const char* name;
    bool atStart;         // the failing command belongs to the start, else to the stop
    std::string failing;  // prefix of the command that fails
    EventLog expected;    // the log of the start or of the stop
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class FailingCommand : public Recorder, public ::testing::WithParamInterface<FailureCase> {};

// The report: stop and close of the device, the text for the code, then the box, still showing the state of the
// moment. A failed start goes back to idle after the box; a failed stop is idle already.
const EventLog StartReport = {"cmd stop capture", "cmd close capture", "text 6", "box text of 6 | rec=REC"};
const EventLog StopReport = {"cmd stop capture", "cmd close capture", "text 6", "box text of 6 | rec="};

EventLog joined(EventLog head, const EventLog& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const FailureCase failureCases[] = {
    {"Open", true, "open", joined({"cmd close all", "cmd open new type waveaudio alias capture"}, StartReport)},
    {"Set", true, "set",
     joined({"cmd close all", "cmd open new type waveaudio alias capture", SetCommand}, StartReport)},
    {"Record", true, "record", joined(StartCommands, StartReport)},
    {"Stop", false, "stop", joined({"refresh  Wait! Saving...", "cmd stop capture"}, joined(StopReport, {"refresh "}))},
    {"Save", false, "save",
     joined({"refresh  Wait! Saving...", "cmd stop capture", "cmd save capture " + Name},
            joined(StopReport, {"refresh "}))},
    {"Close", false, "close capture",
     joined({"refresh  Wait! Saving...", "cmd stop capture", "cmd save capture " + Name, "cmd close capture"},
            joined(StopReport, {"refresh "}))},
};

TEST_P(FailingCommand, IsReportedAndSkipsTheRest)
{
    const FailureCase& c = GetParam();
    if (!c.atStart)
        started();
    // The report sends stop and close itself; those fail too when scripted to, and are ignored.
    mci->failures[c.failing] = MciErrNoCaptureDevice;
    if (c.atStart)
        form.rec.click();
    else
        form.stop.click();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(program.messages, std::vector<std::string>{"text of 6"});
    EXPECT_EQ(form.rec.Caption(), "");
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    EXPECT_EQ(form.Label1.Caption(), "");
    EXPECT_EQ(form.RecordFileName, Name);

    // Idle for good: ticks leave the panel alone and stop sends nothing.
    log.clear();
    ticks(2);
    form.stop.click();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
}

INSTANTIATE_TEST_SUITE_P(Recorder, FailingCommand, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recorder, CloseAllIsNeverTested)
{
    mci->failures["close all"] = MciErrUnknownAlias;
    form.rec.click();
    EXPECT_EQ(log, StartCommands);
    EXPECT_EQ(form.rec.Caption(), "REC");
    EXPECT_TRUE(program.messages.empty());
}

TEST_F(Recorder, MessageIsTheWholeTextCutToTheBuffer)
{
    mci->failures["open"] = MciErrNoCaptureDevice;
    mci->textOverride = "No input: " + std::string(300, 'x');
    form.rec.click();
    ASSERT_EQ(program.messages.size(), 1u);
    EXPECT_EQ(program.messages[0], mci->textOverride.substr(0, 254));  // 255 characters, the last one a NUL
}

TEST_F(Recorder, ClockCountsTicksAsMinutesAndSeconds)
{
    const struct {
        int ticks;
        const char* shown;
        std::int16_t minutes, seconds;
    } cases[] = {{1, "0 : 1", 0, 1},  {7, "0 : 7", 0, 7},  {59, "0 : 59", 0, 59},
                 {60, "1 : 0", 1, 0}, {61, "1 : 1", 1, 1}, {754, "12 : 34", 12, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        form.stop.click();
        form.rec.click();
        ticks(c.ticks);
        EXPECT_EQ(form.Label4.Caption(), c.shown);
        EXPECT_EQ(form.RecMinutes, c.minutes);
        EXPECT_EQ(form.RecSeconds, c.seconds);
    }
}

TEST_F(Recorder, RecBlinksOneChangePerTickAndStopMakesItRed)
{
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    form.rec.click();
    const OleColor expected[] = {colour::LightRed, colour::Red, colour::LightRed};
    for (OleColor colour : expected) {
        form.Timer1.tick();
        EXPECT_EQ(form.rec.BackColor(), colour);
    }
    form.stop.click();
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
}

TEST_F(Recorder, TicksWhileIdleChangeNothing)
{
    started();
    ticks(5);
    form.stop.click();
    log.clear();
    ticks(3);
    EXPECT_EQ(form.Label4.Caption(), "0 : 5");
    EXPECT_EQ(form.RecSeconds, 5);
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    EXPECT_TRUE(log.empty());
}

TEST_F(Recorder, RecWhileRecordingRestartsTheClockAndSendsNothing)
{
    started();
    ticks(65);
    program.time = "22/12/2026 15:05:10";
    form.rec.click();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(form.RecordFileName, Name);
    EXPECT_EQ(form.RecMinutes, 0);
    EXPECT_EQ(form.RecSeconds, 0);
    EXPECT_EQ(form.Label4.Caption(), "1 : 5");  // until the next tick
    form.Timer1.tick();
    EXPECT_EQ(form.Label4.Caption(), "0 : 1");
    form.stop.click();
    EXPECT_EQ(log[2], "cmd save capture " + Name);
}

TEST_F(Recorder, StopWhileIdleDoesNothing)
{
    form.rec.setBackColor(colour::LightRed);  // whatever it shows, an idle stop leaves it
    form.Label1.setCaption("before");
    log.clear();
    form.stop.click();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(form.rec.Caption(), "");
    EXPECT_EQ(form.rec.BackColor(), colour::LightRed);
    EXPECT_EQ(form.Label1.Caption(), "before");
}

TEST_F(Recorder, NextRecordingShowsTheLastReadingUntilItsFirstTick)
{
    started();
    ticks(42);
    form.stop.click();
    program.time = "22/12/2026 15:06:00";
    form.rec.click();
    EXPECT_EQ(form.Label4.Caption(), "0 : 42");
    EXPECT_EQ(form.RecordFileName, "22_12_2026_15_06_00.WAV");
    form.Timer1.tick();
    EXPECT_EQ(form.Label4.Caption(), "0 : 1");
}

TEST_F(Recorder, SaveTakesTheFirstFreeNameNextToAnEarlierTake)
{
    const struct {
        std::vector<std::string> present;  // "name/" is a folder
        std::string saved;
    } cases[] = {
        {{}, Name},
        {{Name}, "22_12_2026_15_04_05_2.WAV"},
        {{Name, "22_12_2026_15_04_05_2.WAV"}, "22_12_2026_15_04_05_3.WAV"},
        {{Name + "/"}, "22_12_2026_15_04_05_2.WAV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        for (const std::string& name : c.present) {
            if (name.back() == '/')
                std::filesystem::create_directory(name.substr(0, name.size() - 1));
            else
                std::ofstream(name) << "an earlier take";
        }
        started();
        form.stop.click();
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log[2], "cmd save capture " + c.saved);
        EXPECT_EQ(form.RecordFileName, c.saved);
    }
}

TEST_F(Recorder, QuitWhileRecordingSavesNothing)
{
    started();
    form.Command18.click();
    EXPECT_EQ(program.ends, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(form.rec.Caption(), "REC");
}

}  // namespace
}  // namespace pad::test
