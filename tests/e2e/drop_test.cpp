// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the running panel as a person drops them from a file manager: a drag source of the test's own
// (drop_source, a small window kept above the panel over the light-blue area right of the picture) drags local
// files over the X server's drag-and-drop protocol while xdotool, holding the button down, flicks the pointer
// from it onto the panel and walks it on in steps. The source reports every answer the panel sends back; the
// pointer moves on, and the button goes up, only once the panel has answered for the last point, however slow
// the machine. A kept file is then heard at the pad's next start: the dropped files are steady tones made here,
// told apart from the default kit by their pitch.
//
// The flick lands on the place the drag is aimed at, except in the last test, where the drag enters over the
// picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/audio/sound_files.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

constexpr double DropTone = 1111.0;
constexpr double OtherTone = 777.0;
constexpr double Amplitude = 0.5;
// Bounds against a hang for one answer of the panel, and for the drag's end.
constexpr int AnswersWithinMs = 20000;

// The source's top left corner: on the light-blue area beyond the 1000 x 800 picture, clear of every control.
const QPoint SourceAt{1100, 60};
const QPoint SourceCentre{1160, 100};

// The tone's pitch in each eighth of frames [from, to): at least six within a few hertz, so that a gap where a
// starved output on a loaded machine dropped a block does not fail it. The median of the eighths, for messages.
struct Pitch {
    bool steady = false;
    double medianHz = 0;
};
Pitch pitchOf(const std::vector<float>& stereo, long from, long to, double hz)
{
    std::vector<double> parts;
    const long part = (to - from) / 8;
    for (long start = from; part > 0 && start + part <= to; start += part)
        parts.push_back(zeroCrossingHz(stereo, 0, start, start + part, 44100));
    const auto close = std::count_if(parts.begin(), parts.end(), [&](double f) { return std::fabs(f - hz) <= 3.0; });
    std::sort(parts.begin(), parts.end());
    return {close >= 6, parts.empty() ? 0.0 : parts[parts.size() / 2]};
}

// One drag: the source program on the session's display, its report lines as they come.
class DropSource {
public:
    DropSource(const DesktopSession& desk, const QStringList& files)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", desk.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("LSAN_OPTIONS", QString("suppressions=") + PAD_E2E_LEAK_SUPPRESSIONS);
        m_process.setProcessEnvironment(env);
        m_process.start(PAD_DROP_SOURCE,
                        QStringList{QString::number(SourceAt.x()), QString::number(SourceAt.y())} + files);
    }
    ~DropSource()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits until a line from `from` on satisfies the test; the first such line, or nothing in time.
    std::optional<std::string> waitForLine(const std::function<bool(const std::string&)>& wanted, std::size_t from,
                                           int withinMs)
    {
        const auto find = [&]() -> std::optional<std::string> {
            read();
            for (std::size_t i = from; i < m_lines.size(); ++i)
                if (wanted(m_lines[i]))
                    return m_lines[i];
            return std::nullopt;
        };
        pollUntil([&] { return find() || m_process.state() == QProcess::NotRunning; }, withinMs, 20);
        return find();
    }
    std::size_t linesSoFar()
    {
        read();
        return m_lines.size();
    }
    bool waitForEnd(int withinMs) { return m_process.waitForFinished(withinMs); }
    std::string report()
    {
        read();
        std::string all;
        const std::size_t from = m_lines.size() > 30 ? m_lines.size() - 30 : 0;
        for (std::size_t i = from; i < m_lines.size(); ++i)
            all += m_lines[i] + "\n";
        return all + m_process.readAllStandardError().toStdString();
    }

private:
    // Nothing reads the pipe behind the test's back (there is no event loop): take what has come.
    void read()
    {
        while (m_process.waitForReadyRead(0))
            ;
        m_pending += m_process.readAllStandardOutput();
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            m_lines.push_back(m_pending.left(end).toStdString());
            m_pending.remove(0, end + 1);
        }
    }

    QProcess m_process;
    QByteArray m_pending;
    std::vector<std::string> m_lines;
};

// What one drag came to: the panel's answer at each point of the way ("copy", "ignore", or empty when none came
// in time), the drag's result at the source when the button went up, and after a drop whether the panel says it
// took the files ("finished copy"; empty when there was no drop).
struct DropOutcome {
    std::vector<std::string> answers;
    std::string result;
    std::string finished;
    std::string report;
};

class DropTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        // Longer than any listening here, so that a one-shot pad still plays while it is heard.
        writeSound(m_tones.path("drop tone.wav"), 44100, 2, frames(4), sine(DropTone, Amplitude));
        writeSound(m_tones.path("other tone.wav"), 44100, 2, frames(4), sine(OtherTone, Amplitude));
    }

    QString tone(const std::string& name) const { return QString::fromStdString(m_tones.path(name)); }

    // Presses the button on a fresh source, flicks the pointer from it to the way's first point (the drag enters
    // the panel there) and walks it in steps of a few pixels through the others. After every move it waits for
    // the panel's answer before it moves again; the answer for each point of the way is kept. Then it lets go.
    DropOutcome drop(const QStringList& files, const std::vector<QPoint>& way)
    {
        DropOutcome outcome;
        DropSource source(desk(), files);
        const bool onTop = desk().waitForScreen(
            [](const QImage& s) { return near(colourAt(s, SourceCentre), QColor(255, 0, 255)); }, ShowsWithinMs);
        if (!onTop) {
            outcome.report = "the drag source never showed above the panel\n" + source.report();
            return outcome;
        }
        moveTo(SourceCentre);
        desk().run("xdotool", {"mousedown", "1"});
        if (!source.waitForLine([](const std::string& l) { return l == "dragging"; }, 0, AnswersWithinMs)) {
            desk().run("xdotool", {"mouseup", "1"});
            outcome.report = "the press never started a drag\n" + source.report();
            return outcome;
        }
        // An answer that never comes ends the walk: the drag is let go wherever it is.
        QPoint at = SourceCentre;
        bool answered = true;
        for (std::size_t i = 0; i < way.size() && answered; ++i) {
            const QPoint next = way[i];
            const int steps = i == 0 ? 1 : std::max(1, (next - at).manhattanLength() / 10);
            std::string answer;
            for (int k = 1; k <= steps && answered; ++k) {
                const std::size_t from = source.linesSoFar();
                moveTo(at + (next - at) * k / steps);
                const auto status = source.waitForLine([](const std::string& l) { return l.starts_with("status "); },
                                                       from, AnswersWithinMs);
                answered = status.has_value();
                answer = answered ? status->substr(7) : "";
            }
            outcome.answers.push_back(answer);
            at = next;
        }
        desk().run("xdotool", {"mouseup", "1"});
        const auto result = source.waitForLine(
            [](const std::string& l) { return l == "copy" || l == "ignore" || l == "other"; }, 0, AnswersWithinMs);
        outcome.result = result.value_or("");
        if (outcome.result == "copy") {
            const auto finished = source.waitForLine([](const std::string& l) { return l.starts_with("finished "); }, 0,
                                                     AnswersWithinMs);
            outcome.finished = finished.value_or("");
        }
        source.waitForEnd(AnswersWithinMs);
        outcome.report = source.report();
        // The manager hands the focus back to the panel once the source has gone; a click before that may be lost.
        EXPECT_TRUE(pollUntil([&] { return desk().panelIsActive(); }, ShowsWithinMs)) << "the panel has the focus back";
        return outcome;
    }

    void moveTo(QPoint p) { desk().run("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y())}); }

    // Starts pad n, listens for a second, stops it; the pitch heard.
    Pitch padPitch(int n, double hz)
    {
        clickPad(n);
        EXPECT_TRUE(padBecomes(n, Red));
        const std::vector<float> heard = listen(1.0);
        clickPad(n);
        EXPECT_TRUE(padBecomes(n, Black));
        EXPECT_GT(frameCount(heard), frames(0.8));
        if (frameCount(heard) < frames(0.8))
            return {};
        return pitchOf(heard, frames(0.1), frames(0.8), hz);
    }

    TempFolder m_tones;
};

// Onto pad 3 by its right edge, below its loop box, and on to its centre.
std::vector<QPoint> ontoPad3()
{
    const QPoint centre = padCentre(3);
    return {{controlBox("Command3").right() - 3, centre.y()}, centre};
}

TEST_F(DropTest, AFileDroppedOnAPadIsHeardFromItsNextStart)
{
    const Pitch before = padPitch(3, DropTone);
    EXPECT_FALSE(before.steady) << "pad 3 plays the default kit's S3 at first, not the tone";

    const DropOutcome outcome = drop({tone("drop tone.wav")}, ontoPad3());
    EXPECT_EQ(outcome.answers, (std::vector<std::string>{"copy", "copy"})) << outcome.report;
    ASSERT_EQ(outcome.result, "copy") << outcome.report;
    EXPECT_EQ(outcome.finished, "finished copy") << outcome.report;

    const Pitch after = padPitch(3, DropTone);
    EXPECT_TRUE(after.steady) << "heard " << after.medianHz << " Hz";
}

TEST_F(DropTest, AFileDroppedOnASamplePickerIsHeardOnItsPad)
{
    // Onto picker 7 by its right edge, and on to its centre.
    const QRect picker = controlBox("Command21", 6);
    const DropOutcome outcome = drop({tone("drop tone.wav")},
                                     {{picker.right() - 2, picker.center().y()}, picker.center()});
    EXPECT_EQ(outcome.answers, (std::vector<std::string>{"copy", "copy"})) << outcome.report;
    ASSERT_EQ(outcome.result, "copy") << outcome.report;
    EXPECT_EQ(outcome.finished, "finished copy") << outcome.report;

    const Pitch pad7 = padPitch(7, DropTone);
    EXPECT_TRUE(pad7.steady) << "heard " << pad7.medianHz << " Hz";
}

TEST_F(DropTest, TwoFilesAtOnceAreRefusedAndThePadKeepsItsSample)
{
    const DropOutcome first = drop({tone("drop tone.wav")}, ontoPad3());
    ASSERT_EQ(first.finished, "finished copy") << first.report;

    const DropOutcome two = drop({tone("other tone.wav"), tone("drop tone.wav")}, ontoPad3());
    EXPECT_EQ(two.answers, (std::vector<std::string>{"ignore", "ignore"})) << two.report;
    EXPECT_EQ(two.result, "ignore") << two.report;
    EXPECT_EQ(two.finished, "") << "no drop at all";

    const Pitch pad3 = padPitch(3, DropTone);
    EXPECT_TRUE(pad3.steady) << "pad 3 keeps the first tone; heard " << pad3.medianHz << " Hz";
}

TEST_F(DropTest, AFileIsRefusedOffTheTargets)
{
    // Each drag enters the panel on a target, so that the panel is seen to change its answer at the place itself.
    struct Place {
        const char* what;
        QPoint target;
        QPoint place;
    };
    const std::vector<Place> places{
        {"the Loop ALL button, below picker 13", controlCentre("Command21", 12), controlCentre("Command17")},
        {"the picture above pad 3, away from every control", padCentre(3), {padCentre(3).x(), 300}},
        {"pad 3's loop box, which lies on the pad's corner", padCentre(3), loopBox(3).center()},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        const DropOutcome outcome = drop({tone("drop tone.wav")}, {place.target, place.place});
        EXPECT_EQ(outcome.answers, (std::vector<std::string>{"copy", "ignore"})) << outcome.report;
        EXPECT_EQ(outcome.result, "ignore") << outcome.report;
    }
}

// A person's drag comes onto the full-screen panel wherever it leaves the file manager's window, most often over
// the picture or the light-blue area, and only then reaches a pad: the panel takes the drag in where it enters and
// answers "ignore" there, then "copy" over the pad.
TEST_F(DropTest, AFileDraggedOnToAPadFromThePictureIsKept)
{
    const QPoint pad = padCentre(3);
    const DropOutcome outcome = drop({tone("drop tone.wav")}, {{pad.x(), 300}, pad});
    EXPECT_EQ(outcome.answers, (std::vector<std::string>{"ignore", "copy"})) << outcome.report;
    ASSERT_EQ(outcome.finished, "finished copy") << outcome.report;

    const Pitch after = padPitch(3, DropTone);
    EXPECT_TRUE(after.steady) << "heard " << after.medianHz << " Hz";
}

// A folder dragged from the picture onto the black square between pads 1 and 2, where no control lies: its sound
// files, in name order and with the unreadable ones skipped, go to pads 1, 2 and 3, each heard at its next start.
// A kit of three sounds among files that are not: a WAV at 500 Hz, a FLAC at 700 Hz and an MP3 at 900 Hz, in this
// order of their names, with a text file and a text file named .mp3 between them.
QString writeMixedKit(const std::string& kit)
{
    QDir().mkpath(QString::fromStdString(kit));
    writeSound(kit + "/1 low.wav", 44100, 2, frames(4), sine(500.0, Amplitude));
    writeText(kit + "/2 notes.txt", "one and two\n");
    writeText(kit + "/3 broken.mp3", "not a sound\n");
    writeSound(kit + "/4 mid.flac", 44100, 2, frames(4), sine(700.0, Amplitude), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    writeMp3(kit + "/5 high.mp3", 44100, 2, frames(4), sine(900.0, Amplitude));
    return QString::fromStdString(kit);
}

TEST_F(DropTest, AFolderDroppedOnThePadAreaGivesThePadsItsSoundFilesInNameOrder)
{
    const QString kit = writeMixedKit(m_tones.path("drop kit"));
    // Between pads 1 and 2, in the gap of the first row: the picture's black square, off every control.
    const QPoint gap{396, 372};
    const DropOutcome outcome = drop({kit}, {{gap.x(), 300}, gap});
    EXPECT_EQ(outcome.answers, (std::vector<std::string>{"ignore", "copy"})) << outcome.report;
    ASSERT_EQ(outcome.result, "copy") << outcome.report;
    EXPECT_EQ(outcome.finished, "finished copy") << outcome.report;

    const struct {
        int pad;
        double hz;
    } heard[] = {{1, 500.0}, {2, 700.0}, {3, 900.0}};
    for (const auto& h : heard) {
        const Pitch pitch = padPitch(h.pad, h.hz);
        EXPECT_TRUE(pitch.steady) << "pad " << h.pad << ": heard " << pitch.medianHz << " Hz";
    }
}

// Onto background pad 2 from the picture above it: its first two sound files go to background pads 1 and 2.
TEST_F(DropTest, AFolderDroppedOnABackgroundPadGivesBothBackgroundPadsItsFirstTwoSounds)
{
    const QString kit = writeMixedKit(m_tones.path("loop kit"));
    const QPoint pad = controlCentre("bCommand2");
    const DropOutcome outcome = drop({kit}, {{pad.x(), 200}, pad});
    EXPECT_EQ(outcome.answers, (std::vector<std::string>{"ignore", "copy"})) << outcome.report;
    ASSERT_EQ(outcome.finished, "finished copy") << outcome.report;

    const struct {
        const char* name;
        double hz;
    } heard[] = {{"bCommand1", 500.0}, {"bCommand2", 700.0}};
    for (const auto& h : heard) {
        SCOPED_TRACE(h.name);
        const QPoint at = controlCentre(h.name);
        clickControl(h.name);
        ASSERT_TRUE(desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, at), Red); }, ShowsWithinMs));
        const std::vector<float> sound = listen(1.0);
        clickControl(h.name);
        ASSERT_TRUE(desk().waitForScreen([&](const QImage& s) { return !near(colourAt(s, at), Red); }, ShowsWithinMs));
        ASSERT_GT(frameCount(sound), frames(0.8));
        const Pitch pitch = pitchOf(sound, frames(0.1), frames(0.8), h.hz);
        EXPECT_TRUE(pitch.steady) << "heard " << pitch.medianHz << " Hz";
    }
}

}  // namespace
}  // namespace pad::test
