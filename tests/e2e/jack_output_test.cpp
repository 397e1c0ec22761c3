// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on a JACK server (dummy backend) of the test's own: its sound comes out of two ports of the
// same client that carries its MIDI input and the lights' output, heard by a listener client of the test; the
// server's period may change while it plays; a killed server leaves the panel playing on the pulse sink;
// `--output pulse` keeps the sound there and puts no audio port on JACK. A note-on for a pad that starts at once is
// heard from the cycle that brings it, judged on the server's frame clock.
#include <QProcess>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"
#include "tests/midi/cycle_note_sender.h"
#include "tests/midi/jack_listener.h"
#include "tests/midi/midi_server.h"
#include "tests/midi/note_sender.h"

namespace pad::test {
namespace {

constexpr double Silence = 1e-3;
constexpr double Heard = 0.01;

class JackPanelTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        // A server of the test's own: it is killed and its period changed, and the program's ports are the only
        // ones named after it.
        ::unsetenv("JACK_DEFAULT_SERVER");
        m_server = std::make_unique<MidiServer>(256);
        if (m_server->skip())
            GTEST_SKIP() << m_server->problem();
        ASSERT_EQ(m_server->problem(), "");
    }
    void TearDown() override
    {
        m_listener.reset();
        HeardPanelTest::TearDown();
        m_server.reset();
    }

    // A listener client; with `connect`, once the program's two outputs are there, connected to them.
    void listen(bool connect = true)
    {
        m_listener = std::make_unique<JackListener>();
        ASSERT_EQ(m_listener->problem(), "");
        if (!connect)
            return;
        ASSERT_TRUE(pollUntil([&] { return m_listener->ports("^Pad Sampler:out_").size() == 2; }, ShowsWithinMs))
            << "the program put no audio outputs on JACK";
        ASSERT_TRUE(m_listener->listenTo("Pad Sampler:out_1", "Pad Sampler:out_2"));
    }
    // Polls until the listener hears sound (or, with `heard` false, a stretch of silence).
    bool jackHears(bool heard = true, int withinMs = ShowsWithinMs)
    {
        m_listener->takeLoudest();
        return pollUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const float loudest = m_listener->takeLoudest();
                return heard ? loudest > Heard : loudest < Silence;
            },
            withinMs, 1);
    }

    std::unique_ptr<MidiServer> m_server;
    std::unique_ptr<JackListener> m_listener;
};

TEST_F(JackPanelTest, PadOneIsHeardOnJackAndNoteOnsArriveOnTheSameClient)
{
    listen();
    // The MIDI ports open on a thread of their own, the lights' output last.
    EXPECT_TRUE(pollUntil([&] { return !m_listener->ports("^Pad Sampler:Pad Sampler out$").empty(); }, ShowsWithinMs));
    std::vector<std::string> ports = m_listener->ports("^Pad Sampler");
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<std::string>{"Pad Sampler:Pad Sampler", "Pad Sampler:Pad Sampler out",
                                               "Pad Sampler:out_1", "Pad Sampler:out_2"}))
        << "one client, named after the program, with the MIDI input, the lights' output and both outputs";

    MonitorCapture pulse;
    ASSERT_TRUE(pulse.start());
    clickPad(1);
    EXPECT_TRUE(padBecomes(1, Red));
    EXPECT_TRUE(jackHears()) << "pad 1 was not heard at the program's JACK ports";
    EXPECT_LT(loudest(pulse.stop()), Silence) << "the sound went to the pulse sink as well";

    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    controller.send({0x90, 36, 100});
    EXPECT_TRUE(padBecomes(13, Red)) << "note 36 did not reach pad 13";
    EXPECT_TRUE(jackHears());
}

TEST_F(JackPanelTest, ANoteOnIsHeardFromTheCycleThatBringsItAndTheSecondStopsThePad)
{
    constexpr std::uint32_t Offset = 100;
    listen();
    ASSERT_TRUE(pollUntil([&] { return !m_listener->ports("^Pad Sampler:Pad Sampler$").empty(); }, ShowsWithinMs));
    CycleNoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    loopEveryPad();
    // Once round by the panel first: the pad's start is made ready again after its stop, from a decoded sample.
    for (int press = 0; press < 2; ++press)
        ASSERT_GE(controller.sendAt(0, 0x90, 36, 100), 0);
    ASSERT_TRUE(padBecomes(13, Black));
    ASSERT_TRUE(jackHears(false));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    m_listener->watchOnset(Silence);
    const std::int64_t noteFrame = controller.sendAt(Offset, 0x90, 36, 100);
    ASSERT_GE(noteFrame, 0);
    ASSERT_TRUE(pollUntil([&] { return m_listener->onsetFrame() >= 0; }, ShowsWithinMs)) << "note 36 was not heard";
    const std::int64_t onset = m_listener->onsetFrame();
    const std::int64_t cycleStart = noteFrame - Offset;
    EXPECT_GE(onset, noteFrame) << "heard before the note";
    EXPECT_LT(onset, cycleStart + m_listener->lastPeriod())
        << "heard " << onset - noteFrame << " frames after the note, past the end of its cycle";
    EXPECT_TRUE(padBecomes(13, Red)) << "the panel does not show the pad that the note started";
    EXPECT_TRUE(jackHears());

    ASSERT_GE(controller.sendAt(Offset, 0x90, 36, 100), 0);
    EXPECT_TRUE(padBecomes(13, Black)) << "the second note-on did not stop the pad";
    EXPECT_TRUE(jackHears(false)) << "pad 13 was still heard after its second note-on";
}

TEST_F(JackPanelTest, AKilledServerLeavesThePanelPlayingOnThePulseSink)
{
    listen();
    loopEveryPad();
    clickPad(13);
    ASSERT_TRUE(jackHears());
    ASSERT_EQ(::kill(m_server->serverPid(), SIGKILL), 0);
    // The loop goes on, now at the pulse sink's monitor.
    EXPECT_TRUE(pollUntil([] { return loudest(pad::test::listen(0.3)) > Heard; }, ShowsWithinMs))
        << "the looping pad was not heard at the pulse sink after JACK went away";
    clickPad(13);
    EXPECT_TRUE(padBecomes(13, Black));
    EXPECT_TRUE(pollUntil([] { return loudest(pad::test::listen(0.3)) < Silence; }, ShowsWithinMs));
    clickPad(2);
    EXPECT_TRUE(padBecomes(2, Red)) << "the panel stopped answering";
}

TEST_F(JackPanelTest, ThePeriodChangesWhilePlayingAndTheSoundGoesOn)
{
    listen();
    loopEveryPad();
    clickPad(13);
    ASSERT_TRUE(jackHears());
    for (const int period : {128, 64, 1024, 256}) {
        SCOPED_TRACE(period);
        ASSERT_EQ(QProcess::execute("jack_bufsize", {QString::number(period)}), 0);
        ASSERT_TRUE(pollUntil([&] { return m_listener->lastPeriod() == period; }, ShowsWithinMs));
        EXPECT_TRUE(jackHears()) << "silent after the period changed";
    }
    EXPECT_TRUE(padBecomes(13, Red));
    clickPad(13);
    EXPECT_TRUE(jackHears(false)) << "pad 13 did not stop";
}

class PulseOnlyPanelTest : public JackPanelTest {
protected:
    void prepare() override
    {
        JackPanelTest::prepare();
        m_programArguments = {"--output", "pulse"};
    }
};

TEST_F(PulseOnlyPanelTest, TheSoundStaysOnThePulseSinkAndJackGetsOnlyTheMidiPorts)
{
    listen(false);
    ASSERT_TRUE(pollUntil([&] { return !m_listener->ports("^Pad Sampler:Pad Sampler out$").empty(); }, ShowsWithinMs))
        << "the MIDI ports did not open on JACK";
    std::vector<std::string> ports = m_listener->ports("^Pad Sampler");
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<std::string>{"Pad Sampler:Pad Sampler", "Pad Sampler:Pad Sampler out"}));
    MonitorCapture pulse;
    ASSERT_TRUE(pulse.start());
    clickPad(1);
    EXPECT_TRUE(padBecomes(1, Red));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(loudest(pulse.stop()), Heard) << "pad 1 was not heard at the pulse sink";
}

}  // namespace
}  // namespace pad::test
