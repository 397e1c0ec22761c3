// SPDX-License-Identifier: GPL-3.0-or-later
// The volume, balance and velocity laws, as heard on each channel, and how a player keeps its settings.

#include <cmath>

#include "platform/audio/gain_laws.h"
#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

// One row of the law table. Volume and balance reach the setters as written, out of range or not;
// left and right are linear factors on the tone at full volume. For {80, 30}, 0.8 squared gives
// 0.64 on the right, and the left keeps 70 percent of that, 0.448.
struct GainCase {
    int volume;
    int balance;
    double left;
    double right;
};

// The documented laws: gain = (volume/100)^2; the side opposite the balance falls linearly to silence.
const GainCase gainCases[] = {
    {100, 0, 1.0, 1.0},   {50, 0, 0.25, 0.25}, {0, 0, 0.0, 0.0},      {10, 0, 0.01, 0.01},   {100, -100, 1.0, 0.0},
    {100, 100, 0.0, 1.0}, {100, 50, 0.5, 1.0}, {100, -25, 1.0, 0.75}, {50, -100, 0.25, 0.0}, {80, 30, 0.448, 0.64},
    {150, 0, 1.0, 1.0},   {-5, 0, 0.0, 0.0},   {100, 250, 0.0, 1.0},
};

class GainLawTest : public EngineTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainLawTest, EachChannelSoundsAtTheLawsLevel)
{
    const GainCase c = GetParam();
    const std::string path = files.path("tone.wav");
    // The file is far longer than the 8800 frames rendered, so the tone cannot end inside the
    // measured window. Float samples keep 16-bit rounding out of the tight comparison.
    writeSound(path, Rate, 2, 44100, sine(441.0, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    MediaPlayer& p = player(7);
    p.settings.setVolume(c.volume);
    p.settings.setBalance(c.balance);
    p.setURL(path);
    settle();
    const auto out = render(8800);
    // The RMS of a sine is its amplitude over the square root of two, here about 0.354. Frames
    // 4400 to 8800 lie well past the start and hold 44 whole cycles of 100 frames, so no part
    // cycle skews the level.
    const double full = 0.5 / std::sqrt(2.0);
    // Within 0.01 dB of the law, or silent where the law says silence.
    EXPECT_NEAR(rms(out, 0, 4400, 8800), full * c.left, full * c.left * 0.00115 + 1e-7);
    // 0.00115 is 10^(0.01/20) - 1. The added 1e-7 is the whole tolerance where the law gives 0,
    // since the relative part vanishes there.
    EXPECT_NEAR(rms(out, 1, 4400, 8800), full * c.right, full * c.right * 0.00115 + 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Laws, GainLawTest, ::testing::ValuesIn(gainCases));

TEST(GainLaws, VolumeRisesMonotonicallyFromSilenceToUnity)
{
    EXPECT_EQ(volumeGain(0), 0.0f);
    EXPECT_EQ(volumeGain(100), 1.0f);
    // The comparison is strict, so two neighbouring volumes with the same gain fail too.
    for (int v = 1; v <= 100; ++v)
        EXPECT_GT(volumeGain(v), volumeGain(v - 1)) << v;
}

// The squared law makes the level 40 * log10(velocity / 127): 64 gives 40 * -0.2976, or -11.90 dB.
struct VelocityCase {
    int velocity;
    double decibels;  // against the same start at velocity 127
};

// (velocity / 127)^2: 127 is the pad as set, 64 about -12 dB, 1 all but silent; outside 1..127 it is clamped.
const VelocityCase velocityCases[] = {
    {127, 0.0}, {100, -4.15}, {64, -11.90}, {32, -23.95}, {1, -84.15}, {0, -84.15}, {300, 0.0},
};

class VelocityTest : public EngineTest, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(VelocityTest, AStartSoundsAtItsVelocityOnTopOfVolumeAndBalance)
{
    const VelocityCase c = GetParam();
    const std::string path = files.path("tone.wav");
    writeSound(path, Rate, 2, 44100, sine(441.0, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    MediaPlayer& p = player(4);
    p.settings.setVolume(80);
    p.settings.setBalance(30);
    p.setStartVelocity(c.velocity);
    p.setURL(path);
    settle();
    const auto out = render(8800);
    const double full = 0.5 / std::sqrt(2.0);
    const double asSet[] = {full * 0.448, full * 0.64};  // volume 80, balance 30
    for (int channel = 0; channel < 2; ++channel) {
        const double level = rms(out, channel, 4400, 8800);
        // Dividing by the level as set cancels the tone, volume and balance, leaving the
        // velocity's share alone. The logarithm needs a level above zero, which even the lowest
        // rows give, as they sound at 1/16129 of the set level.
        EXPECT_NEAR(20.0 * std::log10(level / asSet[channel]), c.decibels, 0.02) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Law, VelocityTest, ::testing::ValuesIn(velocityCases));

class SettingsTest : public EngineTest {};

TEST_F(SettingsTest, APlayingSampleKeepsItsVelocityAndTheNextStartTakesTheNewOne)
{
    const std::string path = files.path("tone.wav");
    writeSound(path, Rate, 2, 4400, sine(441.0, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    MediaPlayer& p = player(6);
    EXPECT_EQ(p.startVelocity(), 127);
    p.settings.setVolume(100);
    p.settings.setMode("loop", true);
    p.setStartVelocity(64);
    p.setURL(path);
    settle();
    // The voice must be sounding before the velocity changes, and past its fade-in, because the
    // next window is measured from its first frame.
    render(441);
    p.setStartVelocity(127);
    const double full = 0.5 / std::sqrt(2.0);
    const double struck = full * (64.0 / 127.0) * (64.0 / 127.0);
    EXPECT_NEAR(rms(render(4400), 0, 0, 4400), struck, struck * 0.001) << "the playing sample changed its velocity";

    // A volume change is heard on top of the start's velocity.
    p.settings.setVolume(50);
    // The first 300 frames are left out because the gain is still ramping there. Volume 50
    // contributes 0.25, multiplied onto the struck level of about 0.254 of full.
    EXPECT_NEAR(rms(render(4400 + 300), 0, 300, 4700), struck * 0.25, struck * 0.25 * 0.001);

    p.setURL(path);
    settle();
    // Volume is still 50, so only the velocity factor has gone back to 1. The window skips the
    // first 100 frames, where the old voice gives way to the new one.
    EXPECT_NEAR(rms(render(4400), 0, 100, 4400), full * 0.25, full * 0.25 * 0.01) << "the next start is as set";
}

TEST_F(SettingsTest, ChangesWhilePlayingAreHeardWithinTheRampAndKeptAcrossUrlCloseAndSetMode)
{
    const std::string path = files.path("tone.wav");
    writeSound(path, Rate, 2, 4400, sine(441.0, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    MediaPlayer& p = player(9);
    // These are read before any setter runs, so they pin the defaults of a fresh player.
    EXPECT_EQ(p.settings.volume(), 50);
    EXPECT_EQ(p.settings.balance(), 0);
    EXPECT_TRUE(p.settings.autoStart());
    EXPECT_EQ(p.settings.playCount(), 1);
    EXPECT_FALSE(p.settings.enableErrorDialogs());
    p.settings.setMode("loop", true);
    p.setURL(path);
    settle();
    render(4400);

    // Both changes come between two renders, so the left gain moves from 0.25 to 1 while the right
    // falls to 0. On the left the tone steps at most 0.031 a frame and the ramp adds about 0.5 *
    // 0.75 / 221 = 0.002, which stays under the 0.04 allowed below.
    p.settings.setVolume(100);
    p.settings.setBalance(-100);
    // One period of ramp (5 ms = 221 frames), then the new gains.
    auto out = render(4400 + 300);
    const double full = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(rms(out, 0, 300, 4700), full, full * 0.001);
    EXPECT_NEAR(rms(out, 1, 300, 4700), 0.0, 1e-7);
    // Never a jump while the gain moves.
    for (long i = 1; i < 300; ++i)
        EXPECT_LE(std::fabs(out[static_cast<std::size_t>(i * 2)] - out[static_cast<std::size_t>((i - 1) * 2)]), 0.04);

    p.close();
    // Gives the closed voice time to fade, so that the next render measures the new start.
    render(441);
    p.settings.setMode("loop", false);
    p.setURL(path);
    settle();
    out = render(4400);
    // No volume or balance setter has run since before the close, so these values and the levels
    // heard must have been carried over.
    EXPECT_EQ(p.settings.volume(), 100);
    EXPECT_EQ(p.settings.balance(), -100);
    EXPECT_NEAR(rms(out, 0, 100, 4400), full, full * 0.01);
    EXPECT_NEAR(rms(out, 1, 100, 4400), 0.0, 1e-7);
    EXPECT_EQ(p.settings.getMode("loop"), false);
}

}  // namespace
}  // namespace pad::test
