// SPDX-License-Identifier: GPL-3.0-or-later
// Pads that wait for the beat or the bar: Form1 through its buttons, the real engine on a manual device. The test
// renders, so it knows on which frame each pad begins, and ticks the blink timer itself.
#include <algorithm>

#include "tests/pads/pads_fixture.h"

namespace pad::test {
namespace {

// 120 BPM at 44.1 kHz.
constexpr long BarFrames = 88200;

class QuantisedPadsTest : public PadsTest {
protected:
    // Every pad on a long, steady level (no loop point within the test), its loop box ticked; the grid is the bar.
    Form1& loadQuantised()
    {
        Form1& f = load();
        const std::string level = files.path("level.wav");
        writeSound(level, Rate, 2, 10 * Rate, constant(0.02f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        for (int pad = 0; pad < 16; ++pad) {
            f.PadSample(pad) = level;
            f.loopCheckBox(pad).setValue(CheckBox::Checked);
        }
        f.timing().setQuantise(Quantise::Bar);
        return f;
    }

    void renderTo(long frame)
    {
        const auto more = device().render(static_cast<int>(frame - rendered));
        out.insert(out.end(), more.begin(), more.end());
        rendered = frame;
    }

    long onset(long from = 0) const
    {
        for (long frame = from; frame < static_cast<long>(out.size() / 2); ++frame)
            if (out[static_cast<std::size_t>(frame * 2)] != 0.0f)
                return frame;
        return -1;
    }

    float left(long frame) const { return out[static_cast<std::size_t>(frame * 2)]; }

    std::vector<float> out;
    long rendered = 0;
};

TEST_F(QuantisedPadsTest, ALoopingPadWaitsForTheBarBlinkingThenShowsRed)
{
    Form1& f = loadQuantised();
    renderTo(30000);
    f.padButton(1).click();
    settle();
    EXPECT_TRUE(f.padPlayer(1).startWaiting());
    // Four steps of the blink before the bar: red, black, red, black.
    std::vector<OleColor> seen;
    for (int step = 0; step < 4; ++step) {
        f.BlinkTimer.tick();
        seen.push_back(f.padButton(1).BackColor());
        renderTo(rendered + 5000);
    }
    EXPECT_EQ(seen, (std::vector<OleColor>{colour::Red, colour::Black, colour::Red, colour::Black}));
    EXPECT_EQ(onset(), -1);
    renderTo(BarFrames + 2000);
    const long begun = onset();
    EXPECT_GE(begun, BarFrames);
    EXPECT_LE(begun, BarFrames + 1);
    f.BlinkTimer.tick();
    f.BlinkTimer.tick();
    EXPECT_FALSE(f.padPlayer(1).startWaiting());
    EXPECT_EQ(f.padButton(1).BackColor(), colour::Red);
}

TEST_F(QuantisedPadsTest, AOneShotIsPlayedByHandAndStartsAtOnce)
{
    Form1& f = loadQuantised();
    f.loopCheckBox(4).setValue(CheckBox::Unchecked);
    renderTo(30000);
    f.padButton(4).click();
    settle();
    EXPECT_FALSE(f.padPlayer(4).startWaiting());
    renderTo(40000);
    EXPECT_GE(onset(), 30000);
    EXPECT_LE(onset(), 30001);
}

TEST_F(QuantisedPadsTest, APressOnAWaitingPadCancelsItsStartAndItNeverSounds)
{
    Form1& f = loadQuantised();
    renderTo(30000);
    f.padButton(2).click();
    settle();
    f.BlinkTimer.tick();
    renderTo(60000);
    f.padButton(2).click();
    EXPECT_EQ(f.padButton(2).BackColor(), colour::Black);
    renderTo(3 * BarFrames);
    f.BlinkTimer.tick();
    EXPECT_EQ(onset(), -1);
    EXPECT_EQ(f.padButton(2).BackColor(), colour::Black);
}

TEST_F(QuantisedPadsTest, APlayingLoopStopsOnTheNextBarAndAPressWhileItWaitsStopsItAtOnce)
{
    Form1& f = loadQuantised();
    f.padButton(0).click();
    f.padButton(5).click();
    settle();
    renderTo(BarFrames + 10000);  // both began on the first bar
    f.padButton(0).click();
    f.padButton(5).click();
    EXPECT_TRUE(f.padPlayer(0).stopWaiting());
    f.BlinkTimer.tick();
    EXPECT_EQ(f.padButton(0).BackColor(), colour::Red);
    f.BlinkTimer.tick();
    EXPECT_EQ(f.padButton(0).BackColor(), colour::Black);  // blinking while it waits
    renderTo(BarFrames + 20000);
    f.padButton(5).click();  // a second press: at once
    EXPECT_EQ(f.padButton(5).BackColor(), colour::Black);
    const float bothLevel = left(BarFrames + 9000);
    renderTo(BarFrames + 30000);
    const float oneLevel = left(BarFrames + 29000);
    EXPECT_NEAR(oneLevel, bothLevel / 2, 1e-6);  // pad 6 has stopped, pad 1 plays on
    renderTo(2 * BarFrames + 5000);
    EXPECT_FLOAT_EQ(left(2 * BarFrames - 1), oneLevel);  // up to the bar
    EXPECT_EQ(left(2 * BarFrames + 1000), 0.0f);         // and not after its fade
    f.BlinkTimer.tick();
    EXPECT_FALSE(f.padPlayer(0).stopWaiting());
    EXPECT_EQ(f.padButton(0).BackColor(), colour::Black);
}

TEST_F(QuantisedPadsTest, SynUnderBarStartsAllSixteenOnOneFrameOnTheBar)
{
    Form1& f = loadQuantised();
    renderTo(12345);
    f.Command19.click();
    settle();
    renderTo(BarFrames + 10000);
    const long begun = onset();
    ASSERT_GE(begun, BarFrames);
    EXPECT_LE(begun, BarFrames + 1);
    // One ramp of the fade-in, then the full sum: a pad that began a frame later would leave it short.
    const long fadeIn = static_cast<long>(VoiceMixer::FadeInSeconds * Rate + 0.5);
    const float full = left(BarFrames + 5000);
    EXPECT_FLOAT_EQ(left(BarFrames + fadeIn + 1), full);
    for (int pad = 0; pad < 16; ++pad)
        EXPECT_EQ(f.padButton(pad).BackColor(), colour::Red) << "pad " << pad + 1;
    // And SYN again stops them all on the next bar.
    f.Command19.click();
    renderTo(2 * BarFrames + 2000);
    EXPECT_FLOAT_EQ(left(2 * BarFrames - 1), full);
    EXPECT_EQ(left(2 * BarFrames + 1000), 0.0f);
}

}  // namespace
}  // namespace pad::test
