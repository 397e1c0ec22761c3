// SPDX-License-Identifier: GPL-3.0-or-later
// The program's JACK client on a real JACK server (dummy backend) of the test's own: one client carries the MIDI
// input, the output to a controller's lights and the mix, a listener client hears the mix at its ports, the server's
// period may change while it plays, and a killed server is reported lost without holding anything up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/voice_mixer.h"
#include "platform/jack/jack_client.h"
#include "platform/jack/jack_output.h"
#include "platform/midi/midi_input.h"
#include "tests/audio/sound_files.h"
#include "tests/midi/jack_listener.h"
#include "tests/midi/midi_server.h"
#include "tests/midi/note_receiver.h"
#include "tests/midi/note_sender.h"

namespace pad::test {
namespace {

constexpr double Amplitude = 0.5;

// Bounds a wait for something that takes a few JACK periods; far above it, only there against a hang.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SharedJackClient : public ::testing::Test {
protected:
    SharedJackClient() : m_server(256), m_name(uniqueName("pad-shared")) {}

    void SetUp() override
    {
        if (m_server.skip())
            GTEST_SKIP() << m_server.problem();
        ASSERT_EQ(m_server.problem(), "");
        std::string why;
        m_client = JackClient::open(m_name, why);
        ASSERT_NE(m_client, nullptr) << why;
        m_input = MidiInput::open(m_client.get(), "", m_name, why);
        ASSERT_NE(m_input, nullptr) << why;
        std::unique_ptr<JackOutput> output = JackOutput::open(*m_client, why);
        ASSERT_NE(output, nullptr) << why;
        m_engine = std::make_unique<AudioEngine>(std::move(output));
        ASSERT_EQ(m_listener.problem(), "");
        ASSERT_TRUE(m_listener.listenTo(m_name + ":out_1", m_name + ":out_2"));
        // Long enough to outlast every test; a sine at half scale, heard as exactly that.
        writeSound(m_files.path("tone.wav"), 44100, 2, 44100 * 30, sine(440, Amplitude));
    }

    void TearDown() override
    {
        // The engine first: its device still points into the client.
        m_engine.reset();
        m_input.reset();
        m_client.reset();
    }

    void play()
    {
        m_engine->setGains(0, 1.0f, 1.0f);
        m_engine->start(0, m_files.path("tone.wav"));
    }
    // The loudest sample that the listener hears from now on for a little while (many periods at any size).
    float heardFor(std::chrono::milliseconds span)
    {
        m_listener.takeLoudest();
        const std::uint64_t from = m_listener.framesHeard();
        std::this_thread::sleep_for(span);
        EXPECT_TRUE(pollUntil([&] { return m_listener.framesHeard() > from + 4096; }))
            << "the server stopped running cycles";
        return m_listener.takeLoudest();
    }

    MidiServer m_server;
    const std::string m_name;
    TempFolder m_files;
    std::unique_ptr<JackClient> m_client;
    std::unique_ptr<MidiInput> m_input;
    std::unique_ptr<AudioEngine> m_engine;
    JackListener m_listener;
};

TEST_F(SharedJackClient, OneClientCarriesTheMidiInputAndTheMixAtTheServersRateAndPeriod)
{
    std::vector<std::string> ports = m_listener.ports("^" + m_name + ":");
    std::vector<std::string> expected{m_name + ":" + m_name, m_name + ":" + m_name + " out", m_name + ":out_1",
                                      m_name + ":out_2"};
    std::sort(ports.begin(), ports.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ports, expected);
    EXPECT_EQ(m_listener.connections(m_name + ":out_1"),
              (std::vector<std::string>{"system:playback_1", m_listener.input(0)}));
    EXPECT_EQ(m_listener.connections(m_name + ":out_2"),
              (std::vector<std::string>{"system:playback_2", m_listener.input(1)}));
    EXPECT_EQ(m_engine->sampleRate(), 44100);
    EXPECT_EQ(m_engine->device().periodFrames(), 256);

    EXPECT_LT(heardFor(std::chrono::milliseconds(200)), 1e-6) << "silence before a start";
    play();
    ASSERT_TRUE(pollUntil([&] { return m_listener.takeLoudest() > 0.4; })) << "the tone never reached the listener";
    EXPECT_NEAR(heardFor(std::chrono::milliseconds(200)), Amplitude, 0.02);

    // A note-on through the same client's MIDI port, while the mix plays.
    NoteSender sender(m_name, m_name);
    ASSERT_EQ(sender.problem(), "");
    sender.send({0x92, 40, 99});
    std::vector<int> notes;
    ASSERT_TRUE(pollUntil([&] {
        m_input->takeNoteOns([&](const MidiNoteOn& on) { notes.push_back(on.channel * 1000 + on.note * 10); });
        return !notes.empty();
    }));
    EXPECT_EQ(notes, (std::vector<int>{2400}));

    m_engine->stop(0);
    ASSERT_TRUE(pollUntil([&] { return heardFor(std::chrono::milliseconds(50)) < 1e-6; })) << "a stop is silent";
}

// The client has one port-connect callback for all its parts: a controller connecting to the lights' port is told
// while the mix plays on, the lights arrive in order and once each, and once the input is gone (the client lives on)
// its ring is no longer read (the sanitizer build sees a read of the freed ring) and nothing more is sent.
TEST_F(SharedJackClient, TheLightsPortSharesTheClientWithTheMixAndFallsSilentOnceTheInputIsGone)
{
    MidiOutRing* output = m_input->output();
    ASSERT_NE(output, nullptr);
    play();
    ASSERT_TRUE(pollUntil([&] { return m_listener.takeLoudest() > 0.4; }));
    EXPECT_FALSE(output->takeConnected()) << "the listener connected to the mix, not to the lights";

    NoteReceiver controller(m_name + ":" + m_name + " out");
    ASSERT_EQ(controller.problem(), "");
    ASSERT_TRUE(pollUntil([&] { return output->takeConnected(); })) << "the connection was not told";
    const std::vector<NoteReceiver::Message> lights{{0x90, 36, 127}, {0x91, 37, 127}, {0x80, 36, 0}};
    for (const NoteReceiver::Message& light : lights)
        ASSERT_TRUE(output->send({{light[0], light[1], light[2]}}));
    EXPECT_EQ(controller.waitFor(lights.size()), lights);
    // Many cycles later (counted in frames the listener heard), each was sent once, and the mix went on meanwhile.
    EXPECT_NEAR(heardFor(std::chrono::milliseconds(100)), Amplitude, 0.02);
    EXPECT_EQ(controller.take(), lights);

    m_input.reset();
    EXPECT_NEAR(heardFor(std::chrono::milliseconds(100)), Amplitude, 0.02);
    EXPECT_EQ(controller.take(), (std::vector<NoteReceiver::Message>{}));
}

TEST_F(SharedJackClient, ThePeriodChangesWhilePlayingAndTheSoundGoesOn)
{
    play();
    ASSERT_TRUE(pollUntil([&] { return m_listener.takeLoudest() > 0.4; }));
    // Smaller, larger than the device's render piece (1024), the largest JACK allows, and back.
    for (const int period : {64, 128, 2048, 8192, 256}) {
        SCOPED_TRACE(period);
        ASSERT_TRUE(m_listener.setPeriod(period));
        ASSERT_TRUE(pollUntil(
            [&] { return m_listener.lastPeriod() == period && m_engine->device().periodFrames() == period; }));
        const std::uint64_t rendered = m_engine->voiceMixer().framesRendered();
        EXPECT_NEAR(heardFor(std::chrono::milliseconds(300)), Amplitude, 0.02);
        EXPECT_GT(m_engine->voiceMixer().framesRendered(), rendered + 4096);
    }
}

TEST_F(SharedJackClient, AKilledServerIsReportedLostAndNothingWaitsForIt)
{
    ASSERT_GT(m_server.serverPid(), 0);
    play();
    ASSERT_TRUE(pollUntil([&] { return m_listener.takeLoudest() > 0.4; }));
    EXPECT_FALSE(m_engine->device().lost());
    ASSERT_EQ(::kill(m_server.serverPid(), SIGKILL), 0);
    EXPECT_TRUE(pollUntil([&] { return m_client->lost() && m_engine->device().lost(); }));
    // Stopping the device and detaching the MIDI port return: no cycle runs any more, none is waited for.
    m_engine->device().stop();
    m_input.reset();
}

}  // namespace
}  // namespace pad::test
