// SPDX-License-Identifier: GPL-3.0-or-later
// How a player sounds: start, once or looped, close, restart, and many at once.

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

constexpr double Amplitude = 0.5;

class PlaybackTest : public EngineTest {
protected:
    // 441 Hz is exactly 100 frames a cycle at 44.1 kHz, so 4400 frames hold 44 whole cycles: a clean loop.
    std::string loopTone()
    {
        const std::string path = files.path("tone.wav");
        writeSound(path, Rate, 2, 4400, sine(441.0, Amplitude), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        return path;
    }
};

TEST_F(PlaybackTest, StartsAtOnceFromTheBeginningAtTheDefaultVolume)
{
    const std::string path = loopTone();
    MediaPlayer& p = player(0);
    p.setURL(path);
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);  // before the loader has even answered
    settle();
    const auto out = render(4400);
    const double gain = 0.25;  // volume 50
    const auto expected = sine(441.0, Amplitude * gain);
    for (long i = fadeInFrames(); i < 4400; ++i) {
        ASSERT_NEAR(out[static_cast<std::size_t>(i * 2)], expected(i, 0), 1e-5) << "frame " << i;
        ASSERT_NEAR(out[static_cast<std::size_t>(i * 2 + 1)], expected(i, 1), 1e-5) << "frame " << i;
    }
    // The fade-in is no jump: it rises no faster than the tone itself.
    for (long i = 1; i <= fadeInFrames(); ++i)
        EXPECT_LE(std::fabs(out[static_cast<std::size_t>(i * 2)] - out[static_cast<std::size_t>((i - 1) * 2)]), 0.01);
}

TEST_F(PlaybackTest, PlaysOnceThenReadsStopped)
{
    const std::string path = loopTone();
    MediaPlayer& p = player(3);
    p.settings.setMode("loop", false);
    p.setURL(path);
    settle();
    const auto out = render(8800);
    EXPECT_EQ(soundingFrames(out), 4400);
    EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
    EXPECT_FALSE(engine.isPlaying(3));
}

TEST_F(PlaybackTest, LoopRepeatsWithoutGapOrClickUntilClose)
{
    const std::string path = loopTone();
    MediaPlayer& p = player(1);
    p.settings.setVolume(100);
    p.settings.setMode("loop", true);
    p.setURL(path);
    settle();
    const long length = 4400 * 10 + 123;
    const auto out = render(length);
    const auto expected = sine(441.0, Amplitude);
    double worst = 0.0;
    for (long i = fadeInFrames(); i < length; ++i)
        worst = std::max(worst, static_cast<double>(std::fabs(out[static_cast<std::size_t>(i * 2)] - expected(i, 0))));
    EXPECT_LT(worst, 1e-5) << "the loop departs from a continuous tone";
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);

    p.close();
    const auto after = render(44100);
    EXPECT_LE(soundingFrames(after), fadeOutFrames()) << "silent once the fade-out is over";
    EXPECT_GT(soundingFrames(after), fadeOutFrames() / 2) << "faded, not cut";
    // The fade-out never jumps further than the tone's own steepest step (2 pi f A / rate = 0.031).
    for (long i = 1; i < fadeOutFrames(); ++i)
        EXPECT_LE(std::fabs(after[static_cast<std::size_t>(i * 2)] - after[static_cast<std::size_t>((i - 1) * 2)]),
                  0.032);
    EXPECT_EQ(p.playState(), MediaPlayer::Undefined);
}

// What a player's calls do to the loop of the sample they start: the mode travels with the start, the first mode
// set after the URL put belongs to that start however far the audio thread has got, and any later mode waits for
// the next start.
enum class Step { LoopOn, LoopOff, Put, Play };

struct LoopCase {
    const char* name;
    std::vector<Step> steps;
    bool loops;
};

const LoopCase LoopCases[] = {
    {"mode before the put", {Step::LoopOn, Step::Put}, true},
    {"mode just after the put, as a pad's handler sets it", {Step::Put, Step::LoopOn}, true},
    {"mode just after the put, the voice already begun", {Step::Put, Step::Play, Step::LoopOn}, true},
    {"a cleared mode just after the put wins over the one before", {Step::LoopOn, Step::Put, Step::LoopOff}, false},
    {"mode set on while it plays once", {Step::Put, Step::LoopOff, Step::Play, Step::LoopOn}, false},
    {"mode set off while it loops", {Step::Put, Step::LoopOn, Step::Play, Step::LoopOff}, true},
    {"a mode settled for an earlier start stays with it", {Step::Put, Step::LoopOn, Step::LoopOff, Step::Put}, false},
    {"the next start takes the mode set meanwhile",
     {Step::Put, Step::LoopOff, Step::Play, Step::LoopOn, Step::Put},
     true},
};

TEST_F(PlaybackTest, TheLoopModeIsTheStartsOwn)
{
    const std::string path = loopTone();
    for (const LoopCase& c : LoopCases) {
        SCOPED_TRACE(c.name);
        MediaPlayer& p = player(2);
        p.close();
        p.settings.setMode("loop", false);
        render(4400);  // the last case's voice fades out and ends
        for (const Step step : c.steps) {
            switch (step) {
            case Step::LoopOn: p.settings.setMode("loop", true); break;
            case Step::LoopOff: p.settings.setMode("loop", false); break;
            case Step::Put: p.setURL(path); break;
            case Step::Play:
                settle();
                render(100);
                break;
            }
        }
        settle();
        const auto out = render(4400 * 3);
        if (c.loops) {
            EXPECT_EQ(p.playState(), MediaPlayer::Playing);
            EXPECT_EQ(soundingFrames(out), 4400 * 3);
        } else {
            EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
            EXPECT_LE(soundingFrames(out), 4400);
        }
    }
}

TEST_F(PlaybackTest, PuttingTheHeldFileAgainRestartsItFromTheBeginning)
{
    // A rising ramp: every frame's value tells where in the file it came from.
    const long length = 44100;
    const std::string path = files.path("ramp.wav");
    writeSound(
        path, Rate, 2, length, [&](long i, int) { return static_cast<float>(0.9 * i / length); },
        SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    MediaPlayer& p = player(5);
    p.settings.setVolume(100);
    p.setURL(path);
    settle();
    render(22050);
    p.setURL(path);
    settle();
    const auto out = render(4410);
    // Once the old playback has faded, what sounds is the file from its first frame again.
    for (long i = fadeOutFrames(); i < 4410; i += 97)
        EXPECT_NEAR(out[static_cast<std::size_t>(i * 2)], 0.9 * i / length, 1e-4) << "frame " << i;
    EXPECT_EQ(engine.loader().decodedFiles(), 1u) << "the second start came from the cache";
}

TEST_F(PlaybackTest, AFileChangedOnDiskIsDecodedAfreshAtTheNextStart)
{
    const std::string path = files.path("changing.wav");
    writeSound(path, Rate, 2, 4410, constant(0.1f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    MediaPlayer& p = player(6);
    p.settings.setVolume(100);
    p.setURL(path);
    settle();
    EXPECT_NEAR(render(1000)[500 * 2], 0.1f, 1e-6);

    // Same size, new content and a new modification time: the cache must not serve the old sound.
    writeSound(path, Rate, 2, 4410, constant(0.3f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    p.setURL(path);
    settle();
    EXPECT_NEAR(render(1000)[500 * 2], 0.3f, 1e-6);
    EXPECT_EQ(engine.loader().decodedFiles(), 2u);
}

TEST_F(PlaybackTest, CloseBeforeTheSampleIsReadyPlaysNothing)
{
    const std::string path = loopTone();
    MediaPlayer& p = player(4);
    p.setURL(path);
    p.close();
    settle();
    EXPECT_EQ(soundingFrames(render(8800)), 0);
    EXPECT_EQ(p.playState(), MediaPlayer::Undefined);
}

TEST_F(PlaybackTest, EighteenPlayersSumAndTheMixNeverWrapsAround)
{
    for (int slot = 0; slot < AudioEngine::DefaultSlots; ++slot) {
        const std::string path = files.path("dc" + std::to_string(slot) + ".wav");
        writeSound(path, Rate, 2, 8820, constant(0.002f * static_cast<float>(slot + 1)),
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        player(slot).settings.setVolume(100);
        player(slot).setURL(path);
    }
    settle();
    auto out = render(4410);
    EXPECT_EQ(engine.voiceMixer().activeVoices(), AudioEngine::DefaultSlots);
    EXPECT_NEAR(out[2000 * 2], 0.002 * (18 * 19 / 2), 1e-5);
    EXPECT_NEAR(out[2000 * 2 + 1], 0.002 * (18 * 19 / 2), 1e-5);

    // Eighteen loud players: the sum is limited at full scale, never folded over to the other sign.
    for (int slot = 0; slot < AudioEngine::DefaultSlots; ++slot) {
        const std::string path = files.path("loud" + std::to_string(slot) + ".wav");
        writeSound(path, Rate, 2, 8820, sine(441.0, 0.9), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        player(slot).setURL(path);
    }
    settle();
    out = render(4400);
    for (long i = 0; i < 4400; ++i) {
        const double expected = 18 * 0.9 * std::sin(2.0 * M_PI * 441.0 * i / Rate);
        const float v = out[static_cast<std::size_t>(i * 2)];
        ASSERT_LE(std::fabs(v), 1.0f);
        if (i > fadeOutFrames() && std::fabs(expected) > 1.0) {
            ASSERT_EQ(v, expected > 0 ? 1.0f : -1.0f) << "frame " << i;
        }
    }
    EXPECT_GT(engine.voiceMixer().clippedSamples(), 0u);
}

}  // namespace
}  // namespace pad::test
