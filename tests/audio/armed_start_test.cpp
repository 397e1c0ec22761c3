// SPDX-License-Identifier: GPL-3.0-or-later
// Armed starts on the real engine and a manual device: a note-on handed to the mixer before a render starts the
// slot's armed voice in that render, at the note's frame, and the UI's own start of the same file then takes that
// voice over instead of starting again. The test renders, so every onset is known to the frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/gain_laws.h"
#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

constexpr int Note = 40;
constexpr float Level = 0.25f;

long firstSound(const std::vector<float>& out, int channel, long from = 0)
{
    for (long frame = from; frame < static_cast<long>(out.size() / 2); ++frame)
        if (out[static_cast<std::size_t>(frame * 2 + channel)] != 0.0f)
            return frame;
    return -1;
}

float at(const std::vector<float>& out, long frame, int channel)
{
    return out[static_cast<std::size_t>(frame * 2 + channel)];
}

class ArmedStartTest : public EngineTest {
protected:
    ArmedStartTest()
    {
        // A constant on one channel each, long enough to outlast every render here.
        writeSound(
            leftPath, Rate, 2, 4 * Rate, [](long, int channel) { return channel == 0 ? Level : 0.0f; },
            SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        writeSound(
            rightPath, Rate, 2, 4 * Rate, [](long, int channel) { return channel == 1 ? Level : 0.0f; },
            SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        writeSound(
            shortPath, Rate, 2, Period / 2, [](long, int) { return Level; }, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        for (int slot = 0; slot < 2; ++slot)
            engine.setGains(slot, 1.0f, 1.0f);
    }

    // How many frames after its start a voice is first heard (its fade-in begins at zero), from a plain start.
    long onsetDelay()
    {
        AudioEngine plain(std::make_unique<ManualDevice>(Rate, Period), 1);
        plain.setGains(0, 1.0f, 1.0f);
        plain.start(0, leftPath);
        plain.loader().waitIdle();
        return firstSound(static_cast<ManualDevice&>(plain.device()).render(Period), 0);
    }

    void armAndSettle(int slot, const std::string& path, bool loop = false)
    {
        engine.arm(slot, Note, path, loop);
        settle();
        // The render after the loader's answer takes the arm; one with nothing in it changes nothing else.
        render(Period);
    }

    // A note-on as the MIDI input numbers it.
    void strikeNote(int note, int velocity, uint32_t frame) { engine.strike(note, velocity, frame, ++m_sequence); }
    uint32_t lastSequence() const { return m_sequence; }

    std::string leftPath = files.path("left.wav");
    std::string rightPath = files.path("right.wav");
    std::string shortPath = files.path("short.wav");

private:
    std::atomic<uint32_t> m_sequence{0};
};

TEST_F(ArmedStartTest, AStrikeStartsTheVoiceAtItsFrameInTheRenderThatFollowsIt)
{
    const long delay = onsetDelay();
    ASSERT_GE(delay, 0);
    struct Case {
        uint32_t frame;
        int velocity;
    };
    for (const Case c : {Case{0, 127}, Case{100, 127}, Case{Period - 1, 64}, Case{5000, 1}}) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + ", velocity " + std::to_string(c.velocity));
        armAndSettle(0, leftPath);
        strikeNote(Note, c.velocity, c.frame);
        const std::vector<float> out = render(Period * 4);
        // A frame past the period is from a period of another length: the voice starts at the period's last.
        EXPECT_EQ(firstSound(out, 0), std::min<long>(c.frame, Period - 1) + delay);
        EXPECT_NEAR(at(out, Period * 4 - 1, 0), Level * velocityGain(c.velocity), 1e-6);
        EXPECT_EQ(firstSound(out, 1), -1);
        EXPECT_TRUE(engine.fired(0));
        engine.stop(0);
        EXPECT_FALSE(engine.fired(0));
        render(Period * 4);
    }
}

TEST_F(ArmedStartTest, ThePlayersStartOfTheFileTakesTheFiredVoiceOverWithoutABreak)
{
    // The player sets the slot's gains to its volume; they have settled when the strike comes.
    MediaPlayer& pad = player(0);
    armAndSettle(0, leftPath);
    strikeNote(Note, 127, 10);
    render(Period * 2);
    pad.setURL(leftPath);
    pad.settings.setMode("loop", false);
    EXPECT_FALSE(engine.fired(0));
    EXPECT_EQ(pad.playState(), MediaPlayer::Playing);
    settle();
    // Started again, the voice would fade in anew (and the old one out): every frame stays at the level.
    const std::vector<float> out = render(Period * 4);
    const float level = Level * playerGain(pad.settings.volume(), pad.settings.balance()).left;
    for (long frame = 0; frame < Period * 4; ++frame)
        ASSERT_FLOAT_EQ(at(out, frame, 0), level) << "frame " << frame;
    EXPECT_EQ(engine.startedGeneration(0), engine.voiceMixer().requestedGeneration(0));
    pad.close();
    const std::vector<float> after = render(Period * 4);
    EXPECT_EQ(at(after, Period * 4 - 1, 0), 0.0f);
    EXPECT_EQ(pad.playState(), MediaPlayer::Undefined);
}

// What may happen between an arm and the render that takes a strike, and what that render then plays.
TEST_F(ArmedStartTest, OnlyAnArmThatNothingOvertookFires)
{
    const long delay = onsetDelay();
    constexpr uint32_t StrikeFrame = 120;
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        long leftOnset;   // -1: silent
        long rightOnset;  // -1: silent
        bool fired;
    };
    const std::vector<Case> cases{
        Case{"nothing", [] {}, StrikeFrame + delay, -1, true},
        Case{"stopped by the UI", [this] { engine.stop(0); }, -1, -1, false},
        Case{"disarmed", [this] { engine.disarm(0); }, -1, -1, false},
        Case{"armed for another note", [this] { engine.arm(0, Note + 1, leftPath, false); }, -1, -1,
         false},
        Case{"armed with another file", [this] { engine.arm(0, Note, rightPath, false); }, -1,
         StrikeFrame + delay, true},
        // The UI heard of the note first and started the pad itself: its start plays, from the render's start.
        Case{"started by the UI", [this] { engine.start(0, rightPath); }, -1, delay, false},
        Case{"armed with a file that is not there",
         [this] { engine.arm(0, Note, files.path("missing.wav"), false); }, -1, -1, false},
        Case{"held by a handler that runs", [this] { engine.holdStrikes(true); }, -1, -1, false},
        Case{"struck twice", [this] { strikeNote(Note, 127, StrikeFrame); }, StrikeFrame + delay, -1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armAndSettle(0, leftPath);
        c.meanwhile();
        settle();
        strikeNote(Note, 127, StrikeFrame);
        const std::vector<float> out = render(Period * 4);
        EXPECT_EQ(firstSound(out, 0), c.leftOnset);
        EXPECT_EQ(firstSound(out, 1), c.rightOnset);
        EXPECT_EQ(engine.fired(0), c.fired);
        // Two voices of one slot would sum: one plays at the file's level.
        const float last = c.leftOnset >= 0 ? at(out, Period * 4 - 1, 0) : at(out, Period * 4 - 1, 1);
        EXPECT_EQ(last, c.leftOnset < 0 && c.rightOnset < 0 ? 0.0f : Level);
        engine.holdStrikes(false);
        engine.stop(0);
        render(Period * 4);
    }
}

// The output renders later than the MIDI input reads (a pulse server's period, or a cycle that the UI outran): the
// UI has handled a note, stopped its pad and armed it again before the render takes that note's strike.
TEST_F(ArmedStartTest, AStrikeOfANoteTheUiHandledBeforeArmingDoesNotFire)
{
    const long delay = onsetDelay();
    strikeNote(Note, 127, 0);
    engine.noteHandled(lastSequence());
    engine.stop(0);
    armAndSettle(0, leftPath);
    EXPECT_FALSE(engine.fired(0));
    // The next note is the arm's.
    strikeNote(Note, 127, 30);
    const std::vector<float> out = render(Period);
    EXPECT_TRUE(engine.fired(0));
    EXPECT_EQ(firstSound(out, 0), 30 + delay);
}

// A resting output renders nothing, so nothing takes the arms the UI keeps making; a start must still get through.
TEST_F(ArmedStartTest, ArmsThatNoRenderTakesDoNotHoldUpAStart)
{
    // Each answered before the next, so that each is handed over while it is still the slot's.
    for (std::size_t arm = 0; arm < 2 * VoiceMixer::ArmQueueCapacity; ++arm) {
        engine.arm(0, Note, arm % 2 == 0 ? leftPath : rightPath, false);
        settle();
    }
    engine.start(1, rightPath);
    settle();
    const std::vector<float> out = render(Period);
    EXPECT_EQ(firstSound(out, 1), onsetDelay());
    EXPECT_EQ(engine.startedGeneration(1), engine.voiceMixer().requestedGeneration(1));
}

// After a strike fired, before the UI took it: what the UI does instead ends the fired voice.
TEST_F(ArmedStartTest, AFiredVoiceThatTheUiDoesNotTakeEnds)
{
    struct Case {
        const char* name;
        std::function<void()> instead;
        int heardChannel;  // at the end of the render after: -1 for none
    };
    const std::vector<Case> cases{
        {"no start at all", [this] { engine.dropUnadopted(0, Note); }, -1},
        // Still to come to the UI: the note that fired it, which another note's handling leaves alone.
        {"another note's handling", [this] { engine.dropUnadopted(0, Note + 1); }, 0},
        {"a start of another file", [this] { engine.start(0, rightPath); }, 1},
        {"a start that waits for the beat",
         [this] {
             StartTerms terms;
             terms.atBeat = 1000.0;
             terms.quantum = 1.0;
             engine.start(0, leftPath, terms);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armAndSettle(0, leftPath);
        strikeNote(Note, 127, 0);
        render(Period);
        ASSERT_TRUE(engine.fired(0));
        c.instead();
        settle();
        const std::vector<float> out = render(Period * 4);
        EXPECT_EQ(engine.fired(0), c.heardChannel == 0);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ(at(out, Period * 4 - 1, channel), channel == c.heardChannel ? Level : 0.0f) << channel;
        engine.stop(0);
        render(Period * 4);
    }
}

TEST_F(ArmedStartTest, TheArmKeepsTheLoopFlagAndALoopThatFollowsTheTempoIsNotArmed)
{
    struct Case {
        bool loop;
        bool follow;       // loops follow the tempo when the arm is made
        bool followAfter;  // from just after it
        bool fires;
        bool soundsLater;  // the file is half a period long
    };
    for (const Case c : {Case{false, false, false, true, false}, Case{true, false, false, true, true},
                         Case{false, true, true, true, false}, Case{true, true, true, false, false},
                         Case{true, false, true, false, false}}) {
        SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + (c.follow ? ", following the tempo" : "") +
                     (c.followAfter ? ", following from after the arm" : ""));
        engine.setLoopsFollowTempo(c.follow);
        engine.arm(0, Note, shortPath, c.loop);
        engine.setLoopsFollowTempo(c.followAfter);
        settle();
        render(Period);
        strikeNote(Note, 127, 0);
        const std::vector<float> out = render(Period * 4);
        EXPECT_EQ(engine.fired(0), c.fires);
        EXPECT_EQ(firstSound(out, 0) >= 0, c.fires);
        EXPECT_EQ(at(out, Period * 4 - 1, 0) != 0.0f, c.soundsLater);
        engine.stop(0);
        render(Period * 4);
    }
}

// Strikes come from the MIDI thread while the UI arms, takes and stops, and the test thread renders: every fired
// start is taken over whole, and none plays on once the UI has stopped it.
TEST_F(ArmedStartTest, StrikesFromAnotherThreadMeetTheUisStartsAndStops)
{
    std::atomic<bool> done{false};
    std::thread midi([&] {
        while (!done.load()) {
            strikeNote(Note, 127, 7);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    for (int round = 0; round < 200; ++round) {
        engine.arm(0, Note, leftPath, false);
        if (round % 2 == 0)
            settle();
        render(Period);
        if (engine.fired(0)) {
            const uint32_t generation = engine.start(0, leftPath);
            EXPECT_EQ(generation, engine.startedGeneration(0));
            EXPECT_TRUE(engine.isPlaying(0));
        }
        engine.stop(0);
        const std::vector<float> out = render(Period * 2);
        EXPECT_FALSE(engine.fired(0));
        ASSERT_EQ(at(out, Period * 2 - 1, 0), 0.0f) << "round " << round;
    }
    done = true;
    midi.join();
}

}  // namespace
}  // namespace pad::test
