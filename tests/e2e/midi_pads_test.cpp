// SPDX-License-Identifier: GPL-3.0-or-later
// The pads from a pad controller: a second MIDI client, connected to the program's port on a real JACK server,
// sends what a four-by-four controller sends, and the pad at the same place on the panel turns red and is heard at
// the pulse sink (`--output pulse`: the sound stays there though JACK runs); note-offs change nothing, and a
// note-on's velocity sets how loud the pad is heard. The program gets a JACK server of this test's own, so that its
// port is the only one named after it. Without any MIDI system the panel says so once and plays on, and a MIDI
// system that has stopped answering holds up nothing.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"
#include "tests/midi/midi_server.h"
#include "tests/midi/note_receiver.h"
#include "tests/midi/note_sender.h"

namespace pad::test {
namespace {

constexpr double Silence = 1e-3;

class MidiPadsTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        // The sound is measured at the pulse server's monitor, also where the program could play to JACK.
        m_programArguments << "--output"
                           << "pulse";
        ::unsetenv("JACK_DEFAULT_SERVER");
        m_server = std::make_unique<MidiServer>(256);
        if (m_server->skip())
            GTEST_SKIP() << m_server->problem();
        ASSERT_EQ(m_server->problem(), "");
    }
    void TearDown() override
    {
        HeardPanelTest::TearDown();
        m_server.reset();
    }

private:
    std::unique_ptr<MidiServer> m_server;
};

TEST_F(MidiPadsTest, ANoteOnTogglesThePadAtTheSamePlaceAndANoteOffChangesNothing)
{
    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    loopEveryPad();

    // Note 36 is the controller's bottom-left pad: pad 13 on the panel.
    MonitorCapture heard;
    ASSERT_TRUE(heard.start());
    controller.send({0x90, 36, 100});
    EXPECT_TRUE(padBecomes(13, Red));
    controller.send({0x80, 36, 0});
    controller.send({0x90, 36, 0});  // a note-off by another name
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<float> playing = heard.stop();
    EXPECT_GT(loudest(playing), 0.01);
    EXPECT_TRUE(padsBecome([](int n) { return n == 13 ? Red : Black; })) << "note-offs left pad 13 playing";

    // Note 51, on another channel, is the top-right pad: pad 4. Then both stop on their second note-on.
    controller.send({0x95, 51, 64});
    EXPECT_TRUE(padsBecome([](int n) { return n == 13 || n == 4 ? Red : Black; }));
    controller.send({0x90, 36, 100});
    controller.send({0x95, 51, 64});
    EXPECT_TRUE(padsBecome([](int) { return Black; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LT(loudest(listen(0.3)), Silence) << "silent once both pads stopped";
}

// Pad 1 (note 48) holds a one-shot of the default kit, shorter than a second.
class MidiVelocityTest : public MidiPadsTest {
protected:
    // The loudest sample heard at the monitor while pad 1 plays once, struck at the velocity.
    double struckPeak(NoteSender& controller, int velocity)
    {
        // The last strike's end shows first, so that this note starts the pad rather than stopping it.
        EXPECT_TRUE(padBecomes(1, Black));
        MonitorCapture heard;
        EXPECT_TRUE(heard.start());
        controller.send({0x90, 48, static_cast<unsigned char>(velocity)});
        EXPECT_TRUE(padBecomes(1, Red));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the measurement window
        return loudest(heard.stop());
    }
    static double decibels(double level, double reference) { return 20.0 * std::log10(level / reference); }
};

TEST_F(MidiVelocityTest, ThePadIsHeardAtTheSquareOfItsNotesVelocity)
{
    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    const double full = struckPeak(controller, 127);
    ASSERT_GT(full, 0.01) << "pad 1 was not heard";
    EXPECT_NEAR(decibels(struckPeak(controller, 64), full), -11.9, 1.0);
    EXPECT_NEAR(decibels(struckPeak(controller, 32), full), -23.9, 1.5);
    EXPECT_LT(struckPeak(controller, 1), Silence) << "velocity 1 is all but silent";
    // A click after the notes plays the pad as set.
    EXPECT_TRUE(padBecomes(1, Black));
    MonitorCapture heard;
    ASSERT_TRUE(heard.start());
    clickPad(1);
    EXPECT_TRUE(padBecomes(1, Red));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_NEAR(decibels(loudest(heard.stop()), full), 0.0, 0.5);
}

class NoVelocityTest : public MidiVelocityTest {
protected:
    void prepare() override
    {
        MidiVelocityTest::prepare();
        m_programArguments << "--no-velocity";
    }
};

TEST_F(NoVelocityTest, EveryNoteOnPlaysThePadAsSet)
{
    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    const double full = struckPeak(controller, 127);
    ASSERT_GT(full, 0.01) << "pad 1 was not heard";
    for (const int velocity : {64, 1})
        EXPECT_NEAR(decibels(struckPeak(controller, velocity), full), 0.0, 0.5) << "velocity " << velocity;
}

// The controller's lights, as a client connected to the output port receives them.
using Message = NoteReceiver::Message;
Message lightOn(int note, int channel)
{
    return {static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(note), 127};
}
Message lightOff(int note, int channel)
{
    return {static_cast<unsigned char>(0x80 | channel), static_cast<unsigned char>(note), 0};
}

TEST_F(MidiPadsTest, TheControllersLightsFollowThePadsButtons)
{
    NoteReceiver lights("Pad Sampler:Pad Sampler out");
    ASSERT_EQ(lights.problem(), "");
    // On connection, every pad's state: all dark.
    std::vector<Message> state = lights.waitFor(16);
    std::sort(state.begin(), state.end());
    std::vector<Message> dark;
    for (int note = 36; note <= 51; ++note)
        dark.push_back(lightOff(note, 0));
    EXPECT_EQ(state, dark);
    lights.take();
    loopEveryPad();  // so that no pad ends before the tick part below

    // A click on pad 1 (note 48), a note on channel 6 for pad 13 (note 36), then the key of pad 2 (note 49) on
    // the note's channel.
    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    clickPad(1);
    EXPECT_EQ(lights.waitFor(1), (std::vector<Message>{lightOn(48, 0)}));
    controller.send({0x95, 36, 100});
    EXPECT_EQ(lights.waitFor(2), (std::vector<Message>{lightOn(48, 0), lightOn(36, 5)}));
    desk().pressKey("2");
    EXPECT_EQ(lights.waitFor(3), (std::vector<Message>{lightOn(48, 0), lightOn(36, 5), lightOn(49, 5)}));
    lights.take();

    // "SYN" stops pads 1, 2 and 13 and starts the other thirteen, in pad order.
    clickControl("Command19");
    std::vector<Message> syn = lights.waitFor(16);
    std::vector<Message> expected;
    for (int n = 1; n <= 16; ++n) {
        const int note = 36 + (3 - (n - 1) / 4) * 4 + (n - 1) % 4;
        expected.push_back(n == 1 || n == 2 || n == 13 ? lightOff(note, 5) : lightOn(note, 5));
    }
    EXPECT_EQ(syn, expected);
    lights.take();

    // Pads started after "Loop NONE" play once: the second "SYN" stops the thirteen and starts pads 1, 2 and 13,
    // and the tick turns pad 1 black when its sample (the kit's shortest) has ended: its light goes dark then.
    clickControl("Command20");
    clickControl("Command19");
    expected.clear();
    for (int n = 1; n <= 16; ++n) {
        const int note = 36 + (3 - (n - 1) / 4) * 4 + (n - 1) % 4;
        expected.push_back(n == 1 || n == 2 || n == 13 ? lightOn(note, 5) : lightOff(note, 5));
    }
    EXPECT_EQ(lights.waitFor(16), expected);
    EXPECT_TRUE(padBecomes(1, Black));
    EXPECT_TRUE(lights.waitForMessage(lightOff(48, 5)));
}

// No MIDI system at all (no JACK server under the name the program is given, and no ALSA sequencer on this
// machine): the panel plays as before, and one line on standard error says that MIDI is off.
class NoMidiTest : public SilentPanelTest {
protected:
    void prepare() override
    {
        ::setenv("JACK_DEFAULT_SERVER", ("pad-none-" + std::to_string(::getpid())).c_str(), 1);
        if (QFile::exists("/dev/snd/seq"))
            GTEST_SKIP() << "this machine has an ALSA sequencer";
    }
};

TEST_F(NoMidiTest, ThePanelPlaysAsBeforeAndSaysOnceThatMidiIsOff)
{
    clickPad(1);
    EXPECT_TRUE(padBecomes(1, Red));
    clickPad(1);
    EXPECT_TRUE(padBecomes(1, Black));
    const auto said = [this] { return QString::fromStdString(desk().programOutput()); };
    ASSERT_TRUE(pollUntil([&] { return said().contains("MIDI off"); }, ShowsWithinMs)) << said().toStdString();
    EXPECT_EQ(said().count("MIDI off"), 1) << said().toStdString();
    // Neither libjack nor RtMidi nor ALSA's library speaks for itself, and a desktop without JACK is no news.
    for (const char* noise : {"Cannot connect", "jack_client", "RtMidi", "ALSA lib", "JackShm", "not on JACK"})
        EXPECT_FALSE(said().contains(noise)) << noise << " in: " << said().toStdString();
}

// A JACK server that has stopped answering (SIGSTOP, as a server stuck on a wedged device would be): the panel
// shows and plays without waiting for it (the sound goes to the next output), and "I/O" still ends the program at
// once.
class StuckMidiTest : public SilentPanelTest {
protected:
    void prepare() override
    {
        if (QStandardPaths::findExecutable("jackd").isEmpty())
            GTEST_SKIP() << "jackd is not installed (Debian package jackd2)";
        ASSERT_TRUE(m_state.isValid());
        QProcess start;
        start.setProcessEnvironment(scriptEnvironment());
        start.start("bash",
                    {"-c", "source '" PAD_SOURCE_DIR "/tools/midi-server.sh' start && echo $JACK_DEFAULT_SERVER"});
        ASSERT_TRUE(start.waitForFinished(30000));
        ASSERT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
        ::setenv("JACK_DEFAULT_SERVER", start.readAllStandardOutput().trimmed().constData(), 1);
        QFile pidFile(m_state.filePath("server.pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        m_server = pidFile.readAll().trimmed().toInt();
        ASSERT_GT(m_server, 0);
        ASSERT_EQ(::kill(m_server, SIGSTOP), 0);
    }
    void TearDown() override
    {
        SilentPanelTest::TearDown();
        if (m_server > 0)
            ::kill(m_server, SIGCONT);
        QProcess stop;
        stop.setProcessEnvironment(scriptEnvironment());
        stop.start("bash", {PAD_SOURCE_DIR "/tools/midi-server.sh", "stop"});
        stop.waitForFinished(30000);
        ::unsetenv("JACK_DEFAULT_SERVER");
    }

private:
    QProcessEnvironment scriptEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAD_MIDI_STATE", m_state.path());
        return env;
    }
    QTemporaryDir m_state;
    pid_t m_server = 0;
};

TEST_F(StuckMidiTest, AStuckServerHoldsUpNeitherThePadsNorTheEnd)
{
    clickPad(1);
    EXPECT_TRUE(padBecomes(1, Red));
    // The sound went to the next output, and the player is told why it is not on JACK.
    EXPECT_TRUE(pollUntil([this] { return desk().programOutput().find("sound not on JACK") != std::string::npos; },
                          ShowsWithinMs))
        << desk().programOutput();
    clickControl("Command18");
    ASSERT_TRUE(desk().waitForProgramEnd(10000)) << "I/O did not end the program";
    EXPECT_EQ(desk().program().exitCode(), 0) << desk().programOutput();
}

// Under "bar", a looping pad that waits for its bar blinks, and its light blinks with it: on, off, on, off.
class MidiInTimeTest : public MidiPadsTest {
protected:
    void prepare() override
    {
        MidiPadsTest::prepare();
        m_programArguments << "--quantise"
                           << "bar";
    }
};

TEST_F(MidiInTimeTest, AWaitingPadsLightBlinksWithItsButton)
{
    NoteReceiver lights("Pad Sampler:Pad Sampler out");
    ASSERT_EQ(lights.problem(), "");
    lights.waitFor(16);
    loopEveryPad();
    lights.take();
    // Pad 2 first, to learn where the bar falls: its light is steady once it has begun, on a bar.
    clickPad(2);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    std::size_t seen = 0;
    auto quietSince = std::chrono::steady_clock::now();
    std::vector<Message> pad2;
    while (std::chrono::steady_clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<Message> more = lights.take();
        pad2.insert(pad2.end(), more.begin(), more.end());
        if (pad2.size() != seen) {
            seen = pad2.size();
            quietSince = std::chrono::steady_clock::now();
        } else if (!pad2.empty() && pad2.back() == lightOn(49, 0) &&
                   std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(400)) {
            break;
        }
    }
    ASSERT_FALSE(pad2.empty());
    ASSERT_EQ(pad2.back(), lightOn(49, 0)) << "pad 2 never began";
    EXPECT_GE(pad2.size(), 3u) << "pad 2's light did not blink while it waited";
    // Pad 1 now waits for most of a bar (2 s at 120 BPM): its light goes on, off and on again meanwhile.
    clickPad(1);
    const std::vector<Message> blinks = lights.waitFor(3);
    ASSERT_GE(blinks.size(), 3u);
    EXPECT_EQ(blinks[0], lightOn(48, 0));
    EXPECT_EQ(blinks[1], lightOff(48, 0));
    EXPECT_EQ(blinks[2], lightOn(48, 0));
}

}  // namespace
}  // namespace pad::test
