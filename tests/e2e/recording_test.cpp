// SPDX-License-Identifier: GPL-3.0-or-later
// Recording as a person does it: with pads playing, "rec" starts a take of the sound input (the null sink's
// monitor, so what the pads play), the clock on the panel counts and "rec" blinks; "stop" saves a WAV named after
// the start's date and time in the program's current directory, read back here. And "I/O" during a take ends the
// program at once, saving nothing.
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <set>

#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

// dd_mm_yyyy_hh_nn_ss.WAV, with a number added where the second's name was taken already.
const QRegularExpression DatedName(R"(^(\d\d)_(\d\d)_(\d{4})_(\d\d)_(\d\d)_(\d\d)(_\d+)?\.WAV$)");

class RecordingTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        ASSERT_TRUE(m_folder.isValid());
        m_workingDirectory = m_folder.path();
    }

    QStringList datedFiles() const
    {
        QStringList found;
        for (const QString& name : QDir(m_folder.path()).entryList(QDir::Files))
            if (DatedName.match(name).hasMatch())
                found << name;
        return found;
    }

    static QRect clock() { return controlBox("Label4"); }
    static QByteArray pixelsOf(const QImage& s, const QRect& box)
    {
        const QImage part = s.copy(box);
        return QByteArray(reinterpret_cast<const char*>(part.constBits()), part.sizeInBytes());
    }

    QTemporaryDir m_folder;
};

TEST_F(RecordingTest, ATakeOfWhatThePadsPlayIsSavedAsADatedWav)
{
    clickControl("Command17");
    ASSERT_TRUE(desk().waitForScreen([](const QImage& s) { return isTicked(s, loopBox(5)); }, ShowsWithinMs));
    clickPad(1);
    clickPad(5);
    ASSERT_TRUE(padBecomes(1, Red));
    ASSERT_TRUE(padBecomes(5, Red));
    const QImage before = shot();
    EXPECT_EQ(darkPixels(before, clock()), clock().width() * clock().height()) << "the clock is empty before";

    MonitorCapture heard;
    ASSERT_TRUE(heard.start());
    const QDateTime start = QDateTime::currentDateTime();
    clickControl("rec");
    // The clock shows a new reading at every tick and "rec" changes between red and light red. Watch for four
    // readings; a second's readings are alike, so the count is of different pictures.
    std::set<QByteArray> readings;
    std::set<QRgb> recColours;
    QImage last;
    const QPoint rec = controlCentre("rec") + QPoint(0, 8);
    desk().waitForScreen(
        [&](const QImage& s) {
            if (darkPixels(s, clock()) < clock().width() * clock().height())
                readings.insert(pixelsOf(s, clock()));
            recColours.insert(colourAt(s, rec).rgb());
            return readings.size() >= 4;
        },
        15000, &last);
    EXPECT_GE(readings.size(), 4u) << "the clock runs";
    EXPECT_TRUE(recColours.count(Red.rgb()) && recColours.count(LightRed.rgb())) << "rec blinks";

    clickControl("stop");
    ASSERT_TRUE(pollUntil([&] { return !datedFiles().isEmpty(); }, 20000, 100)) << "no dated WAV saved";
    const std::vector<float> played = heard.stop();
    const QDateTime stopped = QDateTime::currentDateTime();
    EXPECT_TRUE(desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, rec), Red); }, ShowsWithinMs));
    const QImage after = shot();
    EXPECT_EQ(pixelsOf(after, clock()), pixelsOf(last, clock())) << "the clock keeps its last reading";

    const QStringList files = datedFiles();
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    const QRegularExpressionMatch name = DatedName.match(files.front());
    const QDateTime named(QDate(name.captured(3).toInt(), name.captured(2).toInt(), name.captured(1).toInt()),
                          QTime(name.captured(4).toInt(), name.captured(5).toInt(), name.captured(6).toInt()));
    EXPECT_GE(named.secsTo(start), -2) << "named after the start: " << files.front().toStdString();
    EXPECT_LE(named.secsTo(start), 1) << "named after the start: " << files.front().toStdString();

    const SampleFacts take = readSample(m_folder.filePath(files.front()).toStdString());
    EXPECT_EQ(take.rate, 44100);
    EXPECT_EQ(take.channels, 2);
    EXPECT_EQ(take.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_GT(take.seconds, 2.5) << "four readings of the clock";
    EXPECT_LT(take.seconds, start.msecsTo(stopped) / 1000.0 + 1.0);
    // What the pads played: about as loud as the monitor heard it over the same time.
    const double playedRms = std::max(channelRms(played, 0), channelRms(played, 1));
    const double takeRms = std::max(channelRms(take.stereo, 0), channelRms(take.stereo, 1));
    EXPECT_GT(playedRms, 0.01);
    EXPECT_GT(takeRms, 0.5 * playedRms) << "not silent";
    EXPECT_LT(takeRms, 2.0 * playedRms);
    EXPECT_GT(loudest(take.stereo), 0.05);

    clickPad(1);
    clickPad(5);
    EXPECT_TRUE(padsBecome([](int) { return Black; }));
}

TEST_F(RecordingTest, IOEndsTheProgramDuringATakeAndSavesNothing)
{
    clickControl("rec");
    const QPoint rec = controlCentre("rec") + QPoint(0, 8);
    ASSERT_TRUE(desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, rec), LightRed); }, 15000))
        << "a take runs";
    clickControl("Command18");
    ASSERT_TRUE(desk().waitForProgramEnd(15000)) << "I/O ends the program";
    EXPECT_EQ(desk().program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desk().program().exitCode(), 0) << desk().programOutput();
    EXPECT_TRUE(datedFiles().isEmpty()) << datedFiles().join(", ").toStdString();
}

}  // namespace
}  // namespace pad::test
