// SPDX-License-Identifier: GPL-3.0-or-later
// The panel as a screen reader reads and plays it over AT-SPI: every control named and of its kind, the loop
// boxes' ticks and the pads' playing read back, a pad started by the reader's press action and then seen red and
// heard. The session bus and the accessibility bus are the test's own, started before the program and stopped
// after it; the reader is atspi_reader.py on Debian's pyatspi.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

#include "instrument/pad_keys.h"
#include "instrument/pad_notes.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/panel_places.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

struct Element {
    std::string name, role, description;
    QStringList states, actions;
    bool has(const char* state) const { return states.contains(state); }
};

// A private session bus and the accessibility bus on it, as a desktop session starts them for Orca. The program and
// the reader find them through the environment, which this sets for the test process before the program starts.
class AccessibilityBuses {
public:
    std::string start()
    {
        m_session.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!m_session.waitForStarted(5000) || !m_session.waitForReadyRead(10000))
            return "dbus-daemon did not start: " + m_session.readAllStandardError().toStdString();
        const QByteArray address = m_session.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // Another bus of the caller's own must not be found instead.
        qunsetenv("AT_SPI_BUS_ADDRESS");
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        m_launcher.start(PAD_AT_SPI_BUS_LAUNCHER, {"--launch-immediately"});
        if (!m_launcher.waitForStarted(5000))
            return "at-spi-bus-launcher did not start";
        // The launcher owns org.a11y.Bus on the session bus once the accessibility bus answers.
        const bool owned = pollUntil(
            [] {
                QProcess ask;
                ask.start("dbus-send", {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                        "org.a11y.Bus.GetAddress"});
                return ask.waitForFinished(5000) && ask.exitCode() == 0;
            },
            15000, 100);
        return owned ? "" : "the accessibility bus never answered";
    }

    ~AccessibilityBuses()
    {
        for (QProcess* process : {&m_launcher, &m_session}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

private:
    QProcess m_session;
    QProcess m_launcher;
};

class ScreenReaderTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        if (HasFatalFailure())
            return;
        if (QProcess::execute(PAD_SYSTEM_PYTHON, {"-c", "import pyatspi"}) != 0)
            GTEST_SKIP() << "needs python3-pyatspi";
        m_buses = std::make_unique<AccessibilityBuses>();
        ASSERT_EQ(m_buses->start(), "");
    }

    void TearDown() override
    {
        // The program first, while the buses it talks to are still there.
        HeardPanelTest::TearDown();
        m_buses.reset();
    }

    // The reader's output, and its exit status in *status.
    QByteArray reader(const QStringList& arguments, int* status)
    {
        QProcess reader;
        reader.start(PAD_SYSTEM_PYTHON, QStringList{PAD_ATSPI_READER} + arguments);
        reader.waitForFinished(60000);
        *status = reader.exitStatus() == QProcess::NormalExit ? reader.exitCode() : -1;
        if (*status != 0)
            std::printf("the reader said:\n%s\n", reader.readAllStandardError().constData());
        return reader.readAllStandardOutput();
    }

    std::vector<Element> tree()
    {
        int status = 0;
        const QByteArray lines = reader({"tree"}, &status);
        EXPECT_EQ(status, 0) << "the reader did not find the program on the accessibility bus";
        std::vector<Element> elements;
        for (const QByteArray& line : lines.split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            elements.push_back({o["name"].toString().toStdString(), o["role"].toString().toStdString(),
                                o["description"].toString().toStdString(), o["states"].toVariant().toStringList(),
                                o["actions"].toVariant().toStringList()});
        }
        return elements;
    }

    // The one element of that name; a failure when there is none or more than one.
    Element element(const std::string& name)
    {
        std::vector<Element> found;
        for (const Element& e : tree())
            if (e.name == name)
                found.push_back(e);
        EXPECT_EQ(found.size(), 1u) << "elements named \"" << name << "\"";
        return found.empty() ? Element{} : found.front();
    }

    bool waitForState(const std::string& name, const char* state, bool present)
    {
        return pollUntil([&] { return element(name).has(state) == present; }, ShowsWithinMs, 100);
    }

    void act(const std::string& name, const char* action)
    {
        int status = 0;
        reader({"act", QString::fromStdString(name), action}, &status);
        ASSERT_EQ(status, 0) << "the reader could not " << action << " \"" << name << "\"";
    }

    std::unique_ptr<AccessibilityBuses> m_buses;
};

// The pad at a place of the four-by-four block, numbered as the panel numbers them (1 top left, row by row).
int padNumberAt(GridPlace place)
{
    return place.row * PadGrid::Columns + place.column + 1;
}

TEST_F(ScreenReaderTest, EveryControlIsNamedAsThePanelNamesItWithItsRole)
{
    const std::vector<Element> elements = tree();
    ASSERT_FALSE(elements.empty());
    std::map<std::string, std::vector<Element>> byName;
    for (const Element& e : elements)
        byName[e.name].push_back(e);
    // The window's caption is blank; the reader names it after the program.
    EXPECT_EQ(elements.front().role, "frame");
    EXPECT_EQ(elements.front().name, "Pad Sampler");

    // Every control that takes the focus or a press has a name, and no two share one.
    for (const Element& e : elements) {
        if (e.role == "frame")
            continue;
        EXPECT_FALSE(e.name.empty()) << "an unnamed " << e.role;
        EXPECT_EQ(byName[e.name].size(), 1u) << e.name << " is named twice";
    }

    // The pads: buttons that a reader can press, described by their key (a US keyboard on Xvfb) and their note.
    for (int row = 0; row < PadGrid::Rows; ++row) {
        for (int column = 0; column < PadGrid::Columns; ++column) {
            const GridPlace place{row, column};
            const std::string name = "Pad " + std::to_string(padNumberAt(place));
            ASSERT_EQ(byName[name].size(), 1u) << name;
            const Element& pad = byName[name].front();
            EXPECT_TRUE(pad.role == "push button" || pad.role == "toggle button") << name << " is a " << pad.role;
            EXPECT_FALSE(pad.has("checked")) << name << " plays before anything was pressed";
            EXPECT_TRUE(pad.actions.contains("Press")) << name << " offers " << pad.actions.join(", ").toStdString();
            EXPECT_EQ(pad.description, std::string("Key ") + PadKeys[row][column].usCap + ", MIDI note " +
                                           std::to_string(noteOf(place)));
        }
    }

    const struct {
        std::string name;
        const char* role;
    } controls[] = {
        {"Pad 1 loop", "check box"},
        {"Pad 16 loop", "check box"},
        {"Select pad 1", "radio button"},
        {"Select pad 16", "radio button"},
        {"Sample for pad 1", "push button"},
        {"Sample for pad 16", "push button"},
        {"Background pad 1", "push button"},
        {"Sample for background pad 2", "push button"},
        {"Master volume", "slider"},
        {"Pad volume", "slider"},
        {"Record", "push button"},
        {"Stop", "push button"},
        {"SYN", "push button"},
        {"Loop ALL", "push button"},
        {"UNDO", "push button"},
        {"Volume up", "push button"},
        {"Balance left", "push button"},
        {"Power", "push button"},
    };
    for (const auto& control : controls) {
        ASSERT_EQ(byName[control.name].size(), 1u) << control.name;
        EXPECT_EQ(byName[control.name].front().role, control.role) << control.name;
    }
    // Pad 1 is selected at start, and the reader hears it.
    EXPECT_TRUE(byName["Select pad 1"].front().has("checked"));
    EXPECT_FALSE(byName["Select pad 2"].front().has("checked"));
}

TEST_F(ScreenReaderTest, LoopBoxesReportTheTickOfTheWindowAndTakeTheReadersToggle)
{
    ASSERT_FALSE(element("Pad 2 loop").has("checked"));
    // Ticked with the mouse on the window: the reader hears it.
    click(loopBox(2).center());
    EXPECT_TRUE(waitForState("Pad 2 loop", "checked", true)) << "the tick was not reported";
    EXPECT_FALSE(element("Pad 3 loop").has("checked"));

    // Ticked by the reader: the window shows it, and the pad's start reads it.
    const Element box = element("Pad 3 loop");
    ASSERT_FALSE(box.actions.isEmpty());
    act("Pad 3 loop", box.actions.contains("Toggle") ? "Toggle" : "Press");
    EXPECT_TRUE(desk().waitForScreen([](const QImage& s) { return isTicked(s, loopBox(3)); }, ShowsWithinMs))
        << "the reader's toggle did not tick the box on the window";
    EXPECT_TRUE(waitForState("Pad 3 loop", "checked", true));

    click(loopBox(2).center());
    EXPECT_TRUE(waitForState("Pad 2 loop", "checked", false)) << "clearing the tick was not reported";
}

TEST_F(ScreenReaderTest, ThePressActionStartsAPadThatIsSeenHeardAndReportedPlaying)
{
    // Looped, so that it goes on sounding while the monitor is read.
    click(loopBox(1).center());
    ASSERT_TRUE(waitForState("Pad 1 loop", "checked", true));
    const SampleFacts sample = readSample(programFolder() + "/S1.mp3");
    ASSERT_GT(sample.peak, 0.1);
    const double before = loudest(listen(0.3));
    EXPECT_LT(before, 0.003) << "the sink was not silent before the press";

    act("Pad 1", "Press");
    EXPECT_TRUE(padBecomes(1, Red)) << "pad 1 did not turn red";
    EXPECT_TRUE(waitForState("Pad 1", "checked", true)) << "pad 1 is not reported playing";
    EXPECT_FALSE(element("Pad 2").has("checked"));
    // At pad volume 50 a sample reaches a quarter of its peak; half of that is far above silence.
    const double playing = loudest(listen(sample.seconds + 0.3));
    EXPECT_GT(playing, 0.25 * sample.peak * 0.5) << "heard " << playing << " of a sample peaking at " << sample.peak;

    act("Pad 1", "Press");
    EXPECT_TRUE(padBecomes(1, Black)) << "the second press did not stop pad 1";
    EXPECT_TRUE(waitForState("Pad 1", "checked", false)) << "pad 1 is still reported playing";
}

}  // namespace
}  // namespace pad::test
