// SPDX-License-Identifier: GPL-3.0-or-later
// rec's menu through the real window: a right-click on rec offers the sound input (checked at start) or what the
// pads play. While a pad loops, another program plays a 5 kHz tone into the same sink: a take of the sound input
// (the sink's monitor) holds the tone, a take of what the pads play holds the pad and not the tone.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/audio/sound_files.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

constexpr double ToneHz = 5000;

// The amplitude of one frequency in one channel (Goertzel over the whole span).
double amplitudeAt(const std::vector<float>& stereo, int rate, double hz)
{
    const std::size_t frames = stereo.size() / 2;
    const double w = 2 * std::numbers::pi * hz / rate;
    double s1 = 0, s2 = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        const double s0 = stereo[f * 2] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames);
}

class RecordSourceTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        ASSERT_TRUE(m_folder.isValid());
        m_workingDirectory = m_folder.path();
        const std::string tone = m_files.path("tone.wav");
        writeSound(tone, 44100, 2, 44100 * 30, sine(ToneHz, 0.5));
        m_tone = QString::fromStdString(tone);
    }

    void TearDown() override
    {
        m_player.kill();
        m_player.waitForFinished(3000);
        HeardPanelTest::TearDown();
    }

    QStringList takes() const
    {
        static const QRegularExpression dated(R"(^\d\d_\d\d_\d{4}_\d\d_\d\d_\d\d(_\d+)?\.WAV$)");
        QStringList found;
        for (const QString& name : QDir(m_folder.path()).entryList(QDir::Files, QDir::Time | QDir::Reversed))
            if (dated.match(name).hasMatch())
                found << name;
        return found;
    }

    // rec, two seconds of the clock, stop; the saved take.
    SampleFacts takeOfTwoSeconds()
    {
        const int before = static_cast<int>(takes().size());
        clickControl("rec");
        const QPoint rec = controlCentre("rec") + QPoint(0, 8);
        EXPECT_TRUE(desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, rec), LightRed); }, 15000))
            << "a take runs";
        // What the clock counts: it shows "0 : 2" two ticks after the start.
        pollUntil([] { return false; }, 2200, 100);
        clickControl("stop");
        EXPECT_TRUE(pollUntil([&] { return takes().size() > static_cast<qsizetype>(before); }, 20000, 100))
            << "no take saved";
        EXPECT_TRUE(desk().waitForScreen([&](const QImage& s) { return near(colourAt(s, rec), Red); }, ShowsWithinMs));
        return readSample(m_folder.filePath(takes().back()).toStdString());
    }

    // Right-click on rec, then the menu's entry by its place: 1 the sound input, 2 what the pads play.
    void chooseSource(int entry)
    {
        const MenuPlace menu = chooseOnMenu("rec", entry);
        ASSERT_TRUE(
            desk().waitForScreen([&](const QImage& s) { return s.copy(menu.where) == menu.before; }, ShowsWithinMs))
            << "the menu stays open";
    }

    TempFolder m_files;
    QTemporaryDir m_folder;
    QString m_tone;
    QProcess m_player;
};

TEST_F(RecordSourceTest, TheSoundInputHoldsTheMonitorAndThePadsTakeHoldsOnlyTheMix)
{
    loopEveryPad();
    clickPad(11);
    ASSERT_TRUE(padBecomes(11, Red));
    m_player.start("paplay", {m_tone});
    ASSERT_TRUE(m_player.waitForStarted(5000));

    const SampleFacts input = takeOfTwoSeconds();
    chooseSource(2);
    const SampleFacts mix = takeOfTwoSeconds();
    // And back: the choice holds until changed.
    chooseSource(1);
    const SampleFacts inputAgain = takeOfTwoSeconds();

    for (const SampleFacts* take : {&input, &mix, &inputAgain}) {
        EXPECT_EQ(take->rate, 44100);
        EXPECT_EQ(take->channels, 2);
        EXPECT_GT(take->seconds, 1.5);
        EXPECT_GT(channelRms(take->stereo, 0), 0.01) << "the pad is in every take";
    }
    const double toneInInput = amplitudeAt(input.stereo, 44100, ToneHz);
    const double toneInMix = amplitudeAt(mix.stereo, 44100, ToneHz);
    const double toneInInputAgain = amplitudeAt(inputAgain.stereo, 44100, ToneHz);
    std::printf("5 kHz tone: %.3f in the input take, %.4f in the mix take, %.3f in the input take again\n", toneInInput,
                toneInMix, toneInInputAgain);
    EXPECT_GT(toneInInput, 0.3);
    EXPECT_GT(toneInInputAgain, 0.3);
    EXPECT_LT(toneInMix, 0.03);
}

}  // namespace
}  // namespace pad::test
