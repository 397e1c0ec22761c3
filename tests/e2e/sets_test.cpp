// SPDX-License-Identifier: GPL-3.0-or-later
// Sets as a player uses them, through the real window on the test command's sound server: a panel prepared by
// hand and saved with Ctrl+S comes back after the program ends and starts again with the set; damaged sets and
// missing samples are told in a message box (its words read from the program's standard error, where the same
// text goes) and leave the panel as it was or the pads silent; and a save killed between writing the new set and
// putting it in place leaves the old set readable. For that last case the program stops itself there when
// PADSAMPLER_TEST_STOP_BEFORE_RENAME is set, and the test kills it while it is stopped.
#include <gtest/gtest.h>

#include <signal.h>

#include <QFile>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sets/set_file.h"
#include "tests/audio/sound_files.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

namespace fs = std::filesystem;

constexpr double Tone = 900.0;

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Within a pixel: one volume step moves a bar by two thirds of one, and the picture's rounding may take either.
bool within(int value, int expected)
{
    return std::abs(value - expected) <= 1;
}

class SetsTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        fs::create_directories(m_sets.path("samples"));
        writeSound(m_sets.path("samples/tone 900.wav"), 44100, 2, frames(4), sine(Tone, 0.5));
        preparePrograms();
    }
    virtual void preparePrograms() {}

    // Ends the program the way a player does (the I/O button), then starts it again on a fresh desktop.
    void restartWith(const QStringList& arguments)
    {
        clickControl("Command18");
        ASSERT_TRUE(desk().waitForProgramEnd(ShowsWithinMs)) << "I/O did not end the program";
        m_desk.reset();
        startAgain(arguments);
    }
    void startAgain(const QStringList& arguments)
    {
        DesktopSession::Options options;
        options.sound = m_sound;
        options.leakSuppressions = PAD_E2E_LEAK_SUPPRESSIONS;
        options.workingDirectory = m_workingDirectory;
        options.programArguments = arguments;
        m_desk = std::make_unique<DesktopSession>(options);
        ASSERT_EQ(m_desk->startDesktop(), "");
        ASSERT_EQ(m_desk->startProgram(PAD_PROGRAM), "");
        ASSERT_TRUE(desk().waitForScreen(
            [](const QImage& s) {
                return !near(colourAt(s, {500, 60}), Black);
            },
            ShowsWithinMs));
    }

    // Types a path into the dialog of that title and presses Return.
    void answerDialog(const QString& title, const std::string& path, bool panelActiveAfter = true)
    {
        ASSERT_TRUE(desk().waitForWindowNamed(title, true, ShowsWithinMs))
            << "no dialog titled " << title.toStdString();
        desk().typeText(QString::fromStdString(path));
        desk().pressKey("Return");
        ASSERT_TRUE(desk().waitForWindowNamed(title, false, ShowsWithinMs)) << "the dialog stayed open";
        if (panelActiveAfter) {
            ASSERT_TRUE(pollUntil([&] { return desk().panelIsActive(); }, ShowsWithinMs));
        }
    }

    // Waits for the message box and closes it; the program's output holds its words.
    std::string messageBox()
    {
        if (!pollUntil([&] { return desk().programWindows().size() == 2; }, ShowsWithinMs))
            return "";
        desk().pressKey("Return");
        EXPECT_TRUE(pollUntil([&] { return desk().programWindows().size() == 1; }, ShowsWithinMs));
        return desk().programOutput();
    }

    bool looksFresh(const QImage& s)
    {
        for (int i = 0; i < 16; ++i)
            if (!within(volumeBarTop(s, i), volumeBarTopFor(50)) || !within(panLampLeft(s, i), panLampLeftFor(i, 0)) ||
                isTicked(s, loopBox(i + 1)))
                return false;
        return true;
    }

    TempFolder m_sets;
};

TEST_F(SetsTest, APanelSavedWithCtrlSComesBackWhenTheProgramStartsWithTheSet)
{
    // Pad 2 louder by 5 and 30 to the left, pad 5 looping, pad 3 playing a 900 Hz tone. (The file's name is plain
    // ASCII: xdotool cannot type every character into the dialog; other names are the unit tests'.)
    clickControl("Option1", 1);
    for (int i = 0; i < 5; ++i)
        clickControl("Command23");
    for (int i = 0; i < 3; ++i)
        clickControl("Command25");
    click(loopBox(5).center());
    clickControl("Command21", 2);
    answerDialog("Select sample for Pad # 3", m_sets.path("samples/tone 900.wav"));
    if (HasFatalFailure())
        return;
    QImage before;
    ASSERT_TRUE(desk().waitForScreen(
        [](const QImage& s) {
            return within(volumeBarTop(s, 1), volumeBarTopFor(55)) &&
                   within(panLampLeft(s, 1), panLampLeftFor(1, -30)) && isTicked(s, loopBox(5));
        },
        ShowsWithinMs, &before))
        << "bar " << volumeBarTop(before, 1) << " for " << volumeBarTopFor(55) << ", lamp " << panLampLeft(before, 1)
        << " for " << panLampLeftFor(1, -30) << ", loop box 5 " << isTicked(before, loopBox(5));

    clickPad(3);
    ASSERT_TRUE(padBecomes(3, Red));
    const std::vector<float> first = listen(1.0);
    EXPECT_TRUE(steadyTone(first, Tone, frames(0.1), frames(0.9))) << "the chosen tone is not heard before the save";
    clickPad(3);
    const std::string set = m_sets.path("gig night.padset");
    desk().pressKey("ctrl+s");
    answerDialog("Save set", set);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pollUntil([&] { return fs::is_regular_file(set); }, ShowsWithinMs)) << "no set saved";
    EXPECT_NE(contentsOf(set).find("\"samples/tone 900.wav\""), std::string::npos) << contentsOf(set);

    restartWith({QString::fromStdString(set)});
    if (HasFatalFailure())
        return;
    QImage after;
    EXPECT_TRUE(desk().waitForScreen(
        [&](const QImage& s) {
            return volumeBarTop(s, 1) == volumeBarTop(before, 1) && panLampLeft(s, 1) == panLampLeft(before, 1) &&
                   isTicked(s, loopBox(5)) && !isTicked(s, loopBox(4)) &&
                   within(volumeBarTop(s, 0), volumeBarTopFor(50));
        },
        ShowsWithinMs, &after))
        << "bar " << volumeBarTop(after, 1) << " lamp " << panLampLeft(after, 1);

    clickPad(3);
    ASSERT_TRUE(padBecomes(3, Red));
    const std::vector<float> heard = listen(1.0);
    EXPECT_TRUE(steadyTone(heard, Tone, frames(0.1), frames(0.9)))
        << "pad 3 does not play its 900 Hz tone: " << zeroCrossingHz(heard, 0, frames(0.1), frames(0.9), 44100)
        << " Hz, peak " << loudest(heard);
}

class DamagedSetTest : public SetsTest {
protected:
    void preparePrograms() override
    {
        std::ofstream(m_sets.path("damaged.padset")) << "{\"format\": \"padsampler-set\", \"version\": 1, \"pads\": [{";
        m_programArguments = {QString::fromStdString(m_sets.path("damaged.padset"))};
    }
};

TEST_F(DamagedSetTest, ADamagedSetIsToldAndTheStartStaysFreshAndAMissingSampleIsSilent)
{
    const std::string said = messageBox();
    EXPECT_NE(said.find(m_sets.path("damaged.padset")), std::string::npos) << said;
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    QImage s;
    EXPECT_TRUE(desk().waitForScreen([&](const QImage& shot) { return looksFresh(shot); }, ShowsWithinMs, &s));

    // A good set whose pad 1 names a sample that is not there, opened with Ctrl+O.
    PadSet set;
    for (int i = 0; i < 16; ++i)
        set.pads[i].sample = programFolder() + "/S" + std::to_string(i + 1) + ".mp3";
    set.pads[0].sample = m_sets.path("samples/gone away.wav");
    set.pads[0].loop = true;
    set.background = {programFolder() + "/B1.mp3", programFolder() + "/B2.mp3"};
    std::string error;
    ASSERT_TRUE(writeSetFile(set, m_sets.path("holes.padset"), error)) << error;
    desk().pressKey("ctrl+o");
    answerDialog("Open set", m_sets.path("holes.padset"), false);
    if (HasFatalFailure())
        return;
    const std::string missing = messageBox();
    EXPECT_NE(missing.find(m_sets.path("samples/gone away.wav")), std::string::npos) << missing;
    ASSERT_TRUE(desk().waitForScreen([](const QImage& shot) { return isTicked(shot, loopBox(1)); }, ShowsWithinMs));
    clickPad(1);
    const std::vector<float> heard = listen(0.8);
    EXPECT_LT(loudest(heard), 0.001) << "pad 1 sounds without its sample";

    // The set is the first of "Open recent" on the menu of the picture (its top left corner holds no control):
    // opened from there, it is read again and its missing sample told again.
    ASSERT_TRUE(pollUntil([&] { return desk().panelIsActive(); }, ShowsWithinMs));
    click({40, 40}, 3);
    ASSERT_TRUE(pollUntil([&] { return desk().programWindows().size() == 2; }, ShowsWithinMs)) << "no menu";
    for (const char* key : {"Down", "Down", "Right"})
        desk().pressKey(key);
    ASSERT_TRUE(pollUntil([&] { return desk().programWindows().size() == 3; }, ShowsWithinMs)) << "no recent sets";
    desk().pressKey("Return");
    const std::string told = messageBox();
    const std::string telling = "\"" + m_sets.path("holes.padset") + "\" names samples";
    std::size_t times = 0;
    for (auto at = told.find(telling); at != std::string::npos; at = told.find(telling, at + 1))
        ++times;
    EXPECT_EQ(times, 2u) << "the recent set was not opened again:\n" << told;
}

class InterruptedSaveTest : public SetsTest {
protected:
    void preparePrograms() override
    {
        PadSet old;
        for (int i = 0; i < 16; ++i)
            old.pads[i].sample = programFolder() + "/S" + std::to_string(i + 1) + ".mp3";
        old.background = {programFolder() + "/B1.mp3", programFolder() + "/B2.mp3"};
        old.pads[0].volume = 20;
        std::string error;
        ASSERT_TRUE(writeSetFile(old, m_sets.path("old.padset"), error)) << error;
        m_old = contentsOf(m_sets.path("old.padset"));
        m_programArguments = {QString::fromStdString(m_sets.path("old.padset"))};
        qputenv("PADSAMPLER_TEST_STOP_BEFORE_RENAME", "1");
    }
    void TearDown() override
    {
        qunsetenv("PADSAMPLER_TEST_STOP_BEFORE_RENAME");
        SetsTest::TearDown();
    }
    std::string m_old;
};

TEST_F(InterruptedSaveTest, AProgramKilledBetweenWritingAndRenamingLeavesTheOldSetReadable)
{
    ASSERT_TRUE(desk().waitForScreen([](const QImage& s) { return within(volumeBarTop(s, 0), volumeBarTopFor(20)); },
                                     ShowsWithinMs))
        << "the set was not opened at start";
    clickControl("Command23");
    desk().pressKey("ctrl+s");  // to the set opened at start, without a dialog
    const qint64 pid = desk().program().processId();
    const auto state = [pid] {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray text = stat.readAll();
        return text.mid(text.lastIndexOf(')') + 2, 1);
    };
    ASSERT_TRUE(pollUntil([&] { return state() == "T"; }, ShowsWithinMs)) << "the save never reached its rename";
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    ASSERT_TRUE(desk().waitForProgramEnd(ShowsWithinMs));

    EXPECT_EQ(contentsOf(m_sets.path("old.padset")), m_old);
    const SetReading reading = readSetFile(m_sets.path("old.padset"));
    ASSERT_TRUE(reading.set) << reading.error;
    EXPECT_EQ(reading.set->pads[0].volume, 20);
    for (const auto& entry : fs::directory_iterator(m_sets.root()))
        EXPECT_TRUE(entry.path().filename() == "old.padset" || entry.path().filename() == "samples")
            << "left beside the set: " << entry.path();
}

}  // namespace
}  // namespace pad::test
