// SPDX-License-Identifier: GPL-3.0-or-later
// Loops that follow the tempo: stretched by the real Rubber Band on the loader, played by the real mixer on a manual
// device. Turn lengths are measured from the output, by the onset of a click at the start of each turn.

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/loop_stretch.h"
#include "platform/audio/sample.h"
#include "platform/audio/tempo_fit.h"
#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

constexpr int Slot = 2;
constexpr double Threshold = 0.35;

// A 2 kHz burst of 3 ms at the start of the loop, over a quiet 440 Hz tone or over silence.
Signal clickOver(double toneAmplitude)
{
    return [toneAmplitude](long frame, int) {
        const double t = static_cast<double>(frame) / 44100.0;
        double v = toneAmplitude * std::sin(2.0 * std::numbers::pi * 440.0 * t);
        if (frame < 132)
            v += 0.7 * std::sin(2.0 * std::numbers::pi * 2000.0 * t);
        return static_cast<float>(v);
    };
}

// Frames where the left channel first rises past the threshold after at least `quiet` frames below it.
std::vector<long> onsets(const std::vector<float>& out, long quiet = 4000)
{
    std::vector<long> found;
    long below = quiet;
    for (long i = 0; i < static_cast<long>(out.size() / 2); ++i) {
        if (std::fabs(out[static_cast<std::size_t>(i * 2)]) > Threshold) {
            if (below >= quiet)
                found.push_back(i);
            below = 0;
        } else {
            ++below;
        }
    }
    return found;
}

// The lengths of the turns between onsets, from the second onset on: the pad's 1 ms fade-in softens the first
// click, which then crosses the threshold a few frames late.
std::vector<long> turnsOf(const std::vector<float>& out, long quiet = 4000)
{
    const auto points = onsets(out, quiet);
    std::vector<long> d;
    for (std::size_t i = 2; i < points.size(); ++i)
        d.push_back(points[i] - points[i - 1]);
    return d;
}

void append(std::vector<float>& to, const std::vector<float>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// The loop as the loader decodes a float file at the engine's rate: the signal itself, left and right.
std::shared_ptr<Sample> sampleOf(const Signal& signal, int64_t frames)
{
    auto sample = std::make_shared<Sample>();
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        stereo[static_cast<std::size_t>(2 * i)] = signal(static_cast<long>(i), 0);
        stereo[static_cast<std::size_t>(2 * i + 1)] = signal(static_cast<long>(i), 1);
    }
    sample->append(stereo.data(), frames);
    sample->finish();
    return sample;
}

// The first frame from `from` on where the output's left channel departs from the sample's, or -1.
long firstDeparture(const std::vector<float>& out, long from, const Sample& expected, double tolerance = 1e-6,
                    int64_t skip = 0)
{
    for (int64_t i = skip; i < expected.framesReady(); ++i) {
        const float want = expected.chunk(i >> Sample::ChunkShift)[(i & (Sample::ChunkFrames - 1)) * 2];
        if (std::fabs(out[static_cast<std::size_t>((from + i) * 2)] - want) > tolerance)
            return from + static_cast<long>(i);
    }
    return -1;
}

class LoopTempoTest : public EngineTest {
protected:
    // A loop of `beats` beats at 120 BPM, click at its start.
    std::string clickLoop(const std::string& name, int beats, double toneAmplitude = 0.0)
    {
        const std::string path = files.path(name);
        writeSound(path, Rate, 2, TempoFit::frames(beats, 120.0, Rate), clickOver(toneAmplitude),
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        return path;
    }
    void startLoop(const std::string& path)
    {
        engine.setGains(Slot, 1.0f, 1.0f);
        engine.start(Slot, path, StartTerms{true, 1.0f});
        settle();
    }
};

TEST_F(LoopTempoTest, ATwoBeatLoopAt120PlaysEveryTurnInExactlyTwoBeatsAt90)
{
    const std::string path = clickLoop("two-beats.wav", 2);
    engine.setLoopsFollowTempo(true);
    engine.setStretchTempo(90.0);
    startLoop(path);
    const long turn = 58800;  // 2 beats at 90 BPM, 44.1 kHz
    const auto out = render(5 * turn);
    const auto starts = onsets(out);
    ASSERT_EQ(starts.size(), 5u) << "one click a turn";
    EXPECT_LT(starts[0], 256) << "the first turn starts with the pad, in time as well";
    const auto turns = turnsOf(out);
    ASSERT_EQ(turns.size(), 3u);
    for (long d : turns)
        EXPECT_EQ(d, turn);
}

TEST_F(LoopTempoTest, APadWhoseLoopModeComesJustAfterItsFileIsStretchedToo)
{
    // As the panel starts a pad: the file to the player first, then the loop mode from the pad's check box, so the
    // start leaves with the mode the player had before.
    const std::string path = clickLoop("two-beats.wav", 2);
    engine.setLoopsFollowTempo(true);
    engine.setStretchTempo(90.0);
    MediaPlayer& p = player(Slot);
    p.settings.setVolume(100);
    p.settings.setMode("loop", false);
    p.setURL(path);
    p.settings.setMode("loop", true);
    settle();
    // A mode settled after the start reaches the loader on its own time, and a manual device renders far faster
    // than the clock: the turns are rendered once the loader has stretched the loop (10 s bound a hang).
    std::vector<float> out = render(512);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine.loader().stretchedLoops() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(engine.loader().stretchedLoops(), 1u) << "the loop was never stretched";
    append(out, render(6 * 58800 - 512));
    const auto turns = turnsOf(out);
    ASSERT_GE(turns.size(), 3u);
    // Whether the mode reached the loader before the start or after it, the loop is at its new length by the
    // second turn.
    for (std::size_t i = 1; i < turns.size(); ++i)
        EXPECT_EQ(turns[i], 58800) << "turn " << i + 1;
}

struct PitchCase {
    double bpm;
};

TEST_F(LoopTempoTest, AToneKeepsItsPitchWhenTheLoopIsStretchedOrSqueezed)
{
    const std::string path = files.path("tone.wav");
    writeSound(path, Rate, 2, 44100, sine(440.0, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    engine.setLoopsFollowTempo(true);
    for (const PitchCase c : {PitchCase{90.0}, PitchCase{160.0}, PitchCase{60.0}}) {
        engine.setStretchTempo(c.bpm);
        startLoop(path);
        const long turn = TempoFit::frames(2, c.bpm, Rate);
        const auto out = render(turn);
        const double hz = zeroCrossingHz(out, 0, turn / 10, turn * 9 / 10, Rate);
        EXPECT_NEAR(hz, 440.0, 3.0) << "at " << c.bpm << " BPM";
        EXPECT_GT(rms(out, 0, turn / 10, turn * 9 / 10), 0.3) << "at " << c.bpm << " BPM: the tone is still there";
        engine.stop(Slot);
        render(4096);
    }
}

TEST_F(LoopTempoTest, ATempoChangeMidTurnTakesEffectAtTheNextTurnWithoutAGap)
{
    const std::string path = clickLoop("click-tone.wav", 2, 0.1);
    engine.setLoopsFollowTempo(true);
    startLoop(path);
    const long oldTurn = 44100;
    const long newTurn = 58800;
    auto out = render(oldTurn / 2);
    engine.setStretchTempo(90.0);
    settle();  // the new stretch is with the voice, half a turn before its loop point
    append(out, render(oldTurn / 2 + 2 * newTurn));

    // The turn that was playing ends whole, then the stretched loop follows from its first frame: the output is
    // the file up to the loop point and the stretch (made here the same way) from it on, frame for frame.
    const auto original = sampleOf(clickOver(0.1), oldTurn);
    const auto stretched = LoopStretch::toFrames(*original, newTurn, Rate);
    EXPECT_EQ(firstDeparture(out, 0, *original, 0.0, fadeInFrames()), -1) << "the file as it is before the switch";
    EXPECT_EQ(firstDeparture(out, oldTurn, *stretched), -1) << "the stretch from the loop point on";
    EXPECT_EQ(firstDeparture(out, oldTurn + newTurn, *stretched), -1) << "and again at the next turn";
    // Nothing falls silent at the switch.
    for (long from = oldTurn - 2048; from < oldTurn + 2048; from += 64)
        ASSERT_GT(rms(out, 0, from, from + 256), 0.05) << "a gap at frame " << from;
}

TEST_F(LoopTempoTest, ALoopWaitingForItsBarWhenTheTempoChangesBeginsAtTheNewLength)
{
    const std::string path = clickLoop("two-beats.wav", 2);
    engine.setLoopsFollowTempo(true);
    engine.setTempo(90.0);
    engine.setStretchTempo(90.0);
    engine.setGains(Slot, 1.0f, 1.0f);
    StartTerms terms{true, 1.0f};
    terms.atBeat = 4.0;  // the next bar
    terms.quantum = 4.0;
    engine.start(Slot, path, terms);
    settle();
    auto out = render(256);  // the mixer holds the start, stretched for 90, until its bar
    engine.setTempo(75.0);
    engine.setStretchTempo(75.0);
    settle();
    const long turn = 70560;  // 2 beats at 75 BPM, 44.1 kHz
    append(out, render(4 * 35280 + 5 * turn));
    const auto starts = onsets(out);
    ASSERT_GE(starts.size(), 4u);
    EXPECT_NEAR(starts[0], 256 + 4 * 35280, 300) << "on the bar";
    const auto turns = turnsOf(out);
    ASSERT_GE(turns.size(), 2u);
    for (long d : turns)
        EXPECT_EQ(d, turn) << "every turn at the tempo in force when it began";
}

TEST_F(LoopTempoTest, AnOldLoopKeepsLoopingUntilItsStretchIsReady)
{
    const std::string path = clickLoop("click-tone.wav", 2, 0.1);
    engine.setLoopsFollowTempo(true);
    startLoop(path);
    engine.setStretchTempo(75.0);
    // No waiting: the render runs on while the loader stretches, turn by turn as fast as the test thread goes.
    std::vector<float> out;
    for (int i = 0; i < 12; ++i)
        append(out, render(44100));
    settle();
    append(out, render(3 * 70560));
    // Old turns, then new ones, and nothing between. Measured click to click, the turn at the switch runs from the
    // old click to the stretched one, which the stretcher may place a few frames off the loop point; the exact
    // switch is the content test above.
    const auto turns = turnsOf(out, 2000);
    std::size_t i = 0;
    while (i < turns.size() && std::labs(turns[i] - 44100) <= 64)
        ++i;
    ASSERT_LE(i + 2, turns.size()) << ::testing::PrintToString(turns);
    for (; i < turns.size(); ++i)
        EXPECT_EQ(turns[i], 70560) << "turn " << i << " of " << ::testing::PrintToString(turns);
    EXPECT_EQ(engine.voiceMixer().starvedFrames(), 0u);
}

// Which tempo counts a file's beats: the start tempo for the first file a slot plays (the kit's, given at
// start-up), and the tempo in force when the slot's path changed for any later one.
struct AssignmentCase {
    const char* what;
    double startTempo;
    double firstStartAt;    // tempo at the slot's first start with the file
    bool otherFileBetween;  // another path on the slot, at 90, then the first one again
    double assignedTempo;
    long turnAt90;
};

TEST_F(LoopTempoTest, BeatsAreCountedAtTheTempoWhenThePadsFileWasGiven)
{
    // Three beats at 120: still three beats if counted at 120, but 2.25 (so two) if counted at 90.
    const std::string path = clickLoop("three-beats.wav", 3);
    const std::string other = clickLoop("other.wav", 2);
    const AssignmentCase cases[] = {
        {"first file, started at 120, restarted at 90", 120.0, 120.0, false, 120.0, 88200},
        {"first file, first started at 90: still the start tempo's", 120.0, 90.0, false, 120.0, 88200},
        {"first file with a start tempo of 90", 90.0, 120.0, false, 90.0, 58800},
        {"another file at 90, then this one again: given at 90", 120.0, 120.0, true, 90.0, 58800},
    };
    engine.setLoopsFollowTempo(true);
    int slot = 0;
    for (const AssignmentCase& c : cases) {
        engine.setStartTempo(c.startTempo);
        engine.setStretchTempo(c.firstStartAt);
        engine.start(slot, path, StartTerms{true, 1.0f});
        settle();
        engine.stop(slot);
        engine.setStretchTempo(90.0);
        if (c.otherFileBetween) {
            engine.start(slot, other, StartTerms{true, 1.0f});
            settle();
            engine.stop(slot);
        }
        engine.setGains(slot, 1.0f, 1.0f);
        engine.start(slot, path, StartTerms{true, 1.0f});
        settle();
        EXPECT_EQ(engine.assignedTempo(slot), c.assignedTempo) << c.what;
        const auto turns = turnsOf(render(4 * c.turnAt90 + 1000));
        ASSERT_EQ(turns.size(), 3u) << c.what;
        for (long turn : turns)
            EXPECT_EQ(turn, c.turnAt90) << c.what;
        engine.stop(slot);
        render(4096);
        ++slot;  // a fresh slot, which has played no file yet
    }
}

TEST_F(LoopTempoTest, TheSameLoopAtTheSameTempoIsStretchedOnce)
{
    const std::string path = clickLoop("two-beats.wav", 2);
    engine.setLoopsFollowTempo(true);
    const double tempi[] = {90.0, 100.0, 90.0, 100.0};
    for (double bpm : tempi) {
        engine.setStretchTempo(bpm);
        startLoop(path);
        render(1024);
        engine.stop(Slot);
    }
    settle();
    EXPECT_EQ(engine.loader().stretchedLoops(), 2u);
    // Another pad playing the same file at a tempo already stretched finds it too.
    engine.start(5, path, StartTerms{true, 1.0f});
    settle();
    EXPECT_EQ(engine.loader().stretchedLoops(), 2u);
}

TEST_F(LoopTempoTest, ALoopThatPlayedBeforeIsStretchedAheadWhenTheTempoChanges)
{
    const std::string path = clickLoop("two-beats.wav", 2);
    engine.setLoopsFollowTempo(true);
    startLoop(path);
    render(1024);
    engine.stop(Slot);
    render(4096);
    settle();
    EXPECT_EQ(engine.loader().stretchedLoops(), 0u) << "at the tempo it was given at, the loop is its own length";

    engine.setStretchTempo(90.0);
    settle();
    EXPECT_EQ(engine.loader().stretchedLoops(), 1u) << "stretched with nothing playing, for its next start";
    startLoop(path);
    EXPECT_EQ(engine.loader().stretchedLoops(), 1u) << "the start found it made";
    const auto turns = turnsOf(render(4 * 58800));
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0], 58800);
    EXPECT_EQ(turns[1], 58800);

    // A run of tempo changes: whatever the tempi passed through, the last one is ready for the next start.
    engine.stop(Slot);
    render(4096);
    for (double bpm : {91.0, 92.0, 93.0, 94.0})
        engine.setStretchTempo(bpm);
    settle();
    const uint64_t made = engine.loader().stretchedLoops();
    startLoop(path);
    EXPECT_EQ(engine.loader().stretchedLoops(), made);
}

TEST_F(LoopTempoTest, OffPlaysEverySampleBitForBitAsBefore)
{
    const std::string path = clickLoop("click-tone.wav", 3, 0.1);
    const auto play = [&](AudioEngine& e, ManualDevice& d, const std::function<void()>& before) {
        before();
        e.setGains(Slot, 1.0f, 1.0f);
        e.start(Slot, path, StartTerms{true, 1.0f});
        e.loader().waitIdle();
        return d.render(4 * 66150 + 321);
    };
    AudioEngine reference(std::make_unique<ManualDevice>(Rate, Period));
    const auto expected = play(reference, static_cast<ManualDevice&>(reference.device()), [] {});

    const std::function<void()> setups[] = {
        [&] { engine.setStretchTempo(90.0); },
        [&] {
            engine.setLoopsFollowTempo(true);
            engine.setStretchTempo(140.0);
            engine.setLoopsFollowTempo(false);
        },
    };
    for (const auto& setup : setups) {
        const auto out = play(engine, device, setup);
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0);
        engine.stop(Slot);
        render(4096);
    }
    EXPECT_EQ(engine.loader().stretchedLoops(), 0u);
}

TEST_F(LoopTempoTest, TurningOffMidLoopGoesBackToTheFileAtTheNextTurn)
{
    const std::string path = clickLoop("click-tone.wav", 2, 0.1);
    engine.setLoopsFollowTempo(true);
    engine.setStretchTempo(90.0);
    startLoop(path);
    auto out = render(20000);
    engine.setLoopsFollowTempo(false);
    settle();
    append(out, render(58800 - 20000 + 2 * 44100));
    // The stretched turn ends whole at 58800; from there on the file plays as decoded, turn after turn.
    const auto original = sampleOf(clickOver(0.1), 44100);
    EXPECT_EQ(firstDeparture(out, 58800, *original, 0.0), -1);
    EXPECT_EQ(firstDeparture(out, 58800 + 44100, *original, 0.0), -1);
    EXPECT_EQ(turnsOf(out, 2000).back(), 44100);
}

TEST(LoopStretch, GivesExactlyTheFramesAskedForWhateverTheRatio)
{
    struct Case {
        int64_t in;
        int64_t out;
    };
    const Case cases[] = {{44100, 58800}, {44100, 22050}, {44100, 88200}, {88200 + 1105, 88200},
                          {1000, 8820},   {8820, 1000},   {66150, 66151}};
    const auto tone = sine(440.0, 0.5);
    for (const Case c : cases) {
        Sample source;
        std::vector<float> frames(static_cast<std::size_t>(c.in) * 2);
        for (int64_t i = 0; i < c.in; ++i)
            frames[static_cast<std::size_t>(2 * i)] = frames[static_cast<std::size_t>(2 * i + 1)] = tone(i, 0);
        source.append(frames.data(), c.in);
        source.finish();
        const auto stretched = LoopStretch::toFrames(source, c.out, 44100);
        EXPECT_TRUE(stretched->complete());
        EXPECT_EQ(stretched->framesReady(), c.out) << c.in << " to " << c.out;
    }
}

}  // namespace
}  // namespace pad::test
