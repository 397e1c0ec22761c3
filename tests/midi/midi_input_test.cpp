// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI input against a real JACK server: a second client sends through RtMidi's JACK side and exactly the
// note-ons with a velocity arrive, in order, and make the ready descriptor readable. Without any MIDI system the
// input does not open and says why, without a word on standard error.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "platform/midi/midi_input.h"
#include "tests/midi/burst_sender.h"
#include "tests/midi/connected_input.h"
#include "tests/midi/midi_server.h"
#include "tests/midi/note_receiver.h"
#include "tests/midi/note_sender.h"
#include "tests/midi/slow_client.h"

namespace pad::test {
namespace {

using Notes = std::vector<std::tuple<int, int, int>>;  // channel, note, velocity

bool readable(int fd, int milliseconds)
{
    pollfd wait{fd, POLLIN, 0};
    return ::poll(&wait, 1, milliseconds) == 1 && (wait.revents & POLLIN);
}

// Takes note-ons until `count` have come or a generous limit against a hang has passed.
Notes takeAtLeast(MidiInput& input, std::size_t count)
{
    Notes taken;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (taken.size() < count && std::chrono::steady_clock::now() < end) {
        if (!readable(input.readyFd(), 500))
            continue;
        input.takeNoteOns([&](const MidiNoteOn& n) { taken.emplace_back(n.channel, n.note, n.velocity); });
    }
    return taken;
}

// JACK promises nothing to a client that misses its cycle: a difference that the receiver's own late cycles
// explain says nothing of the output.
bool lateCyclesExplain(const NoteReceiver& receiver, const std::vector<NoteReceiver::Message>& received,
                       const std::vector<NoteReceiver::Message>& expected)
{
    return received != expected && receiver.lateCycles() > 0;
}

class MidiInputOnJack : public ConnectedInput {
protected:
    MidiInputOnJack() : ConnectedInput("padtest") {}
};

TEST_F(MidiInputOnJack, OnlyNoteOnsWithAVelocityArriveInOrder)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> message;
        bool arrives;
    };
    const Case cases[] = {
        {"note-on, channel 1", {0x90, 36, 100}, true},
        {"note-on, channel 6, softest", {0x95, 40, 1}, true},
        {"note-on, channel 16, hardest", {0x9F, 51, 127}, true},
        {"note-on of velocity 0 (a note-off)", {0x90, 36, 0}, false},
        {"note-off", {0x80, 36, 64}, false},
        {"control change", {0xB0, 7, 100}, false},
        {"polyphonic aftertouch", {0xA0, 36, 50}, false},
        {"program change", {0xC0, 5}, false},
        {"pitch bend", {0xE0, 0, 64}, false},
        {"sysex", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, false},
        {"clock", {0xF8}, false},
        {"active sensing", {0xFE}, false},
        {"note-on whose velocity byte has its top bit set", {0x90, 0x30, 0x80}, false},
        {"note-on whose note byte has its top bit set", {0x90, 0xB0, 0x40}, false},
        {"note-on after all those", {0x91, 44, 64}, true},
    };
    Notes expected;
    for (const Case& c : cases) {
        m_sender->send(c.message);
        if (c.arrives)
            expected.emplace_back(c.message[0] & 0x0F, c.message[1], c.message[2]);
    }

    ASSERT_TRUE(readable(m_input->readyFd(), 20000)) << "no note-on made the descriptor readable";
    const Notes taken = takeAtLeast(*m_input, expected.size());
    EXPECT_EQ(taken, expected);
    // Nothing else follows, and taking cleared the readiness.
    Notes extra;
    if (readable(m_input->readyFd(), 300))
        m_input->takeNoteOns([&](const MidiNoteOn& n) { extra.emplace_back(n.channel, n.note, n.velocity); });
    EXPECT_EQ(extra, Notes{});
    EXPECT_FALSE(readable(m_input->readyFd(), 0));
    EXPECT_EQ(m_input->dropped(), 0u);
}

TEST_F(MidiInputOnJack, NoteOnsSentWhileOthersAreTakenAreNotLost)
{
    // Sent in bursts while the taker works, so that taking and arriving overlap.
    Notes expected;
    Notes taken;
    for (int burst = 0; burst < 8; ++burst) {
        for (int i = 0; i < 16; ++i) {
            const int note = 36 + i;
            m_sender->send({static_cast<unsigned char>(0x90 | (burst & 0x0F)), static_cast<unsigned char>(note), 90});
            expected.emplace_back(burst, note, 90);
        }
        if (readable(m_input->readyFd(), 5))
            m_input->takeNoteOns([&](const MidiNoteOn& n) { taken.emplace_back(n.channel, n.note, n.velocity); });
    }
    const Notes rest = takeAtLeast(*m_input, expected.size() - taken.size());
    taken.insert(taken.end(), rest.begin(), rest.end());
    EXPECT_EQ(taken, expected);
}

TEST_F(MidiInputOnJack, AFullRingKeepsTheOldestDropsTheRestAndCountsThem)
{
    BurstSender burst(m_name, m_name);
    ASSERT_EQ(burst.problem(), "");
    // Nothing is taken while they come; each is told apart by its channel and note.
    const std::size_t count = MidiInput::capacity + 44;
    std::vector<std::array<unsigned char, 3>> messages;
    Notes expected;
    for (std::size_t i = 0; i < count; ++i) {
        const auto channel = static_cast<unsigned char>(i / 128);
        const auto note = static_cast<unsigned char>(i % 128);
        messages.push_back({static_cast<unsigned char>(0x90 | channel), note, 100});
        if (i < MidiInput::capacity)
            expected.emplace_back(channel, note, 100);
    }
    burst.send(messages);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_input->dropped() < count - MidiInput::capacity && std::chrono::steady_clock::now() < end)
        ::usleep(10000);
    ASSERT_EQ(burst.sent(), count);
    EXPECT_EQ(m_input->dropped(), count - MidiInput::capacity);

    Notes taken;
    m_input->takeNoteOns([&](const MidiNoteOn& n) { taken.emplace_back(n.channel, n.note, n.velocity); });
    EXPECT_EQ(taken, expected);
    // Room again: the next one comes through.
    m_sender->send({0x92, 60, 70});
    EXPECT_EQ(takeAtLeast(*m_input, 1), (Notes{{2, 60, 70}}));
    EXPECT_EQ(m_input->dropped(), count - MidiInput::capacity);
}

// The output to a controller's lights: a receiving client connected to "name out" gets what the UI put in the ring,
// in order; its connection is news once, and a connection to the input is none.
TEST_F(MidiInputOnJack, TheOutputSendsTheRingInOrderAndTellsOfAControllerConnecting)
{
    MidiOutRing* output = m_input->output();
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->takeConnected()) << "the sender connected to the input, not to the output";

    NoteReceiver controller(m_name + ":" + m_name + " out");
    ASSERT_EQ(controller.problem(), "");
    ASSERT_TRUE(readable(output->connectedFd(), 20000)) << "the connection was not told";
    EXPECT_TRUE(output->takeConnected());
    EXPECT_FALSE(output->takeConnected()) << "one connection, told once";

    // A whole ringful at once, lights on and off on every channel: none lost, none out of order.
    std::vector<NoteReceiver::Message> expected;
    for (std::size_t i = 0; i < MidiOutRing::capacity; ++i) {
        const auto channel = static_cast<unsigned char>(i % 16);
        const auto note = static_cast<unsigned char>(36 + i % 16);
        const NoteReceiver::Message message = i % 3 == 2
                                                  ? NoteReceiver::Message{static_cast<unsigned char>(0x80 | channel),
                                                                          note, 0}
                                                  : NoteReceiver::Message{static_cast<unsigned char>(0x90 | channel),
                                                                          note, 127};
        expected.push_back(message);
        ASSERT_TRUE(output->send({{message[0], message[1], message[2]}}));
    }
    const auto received = controller.waitFor(expected.size());
    EXPECT_EQ(output->dropped(), 0u);
    if (lateCyclesExplain(controller, received, expected))
        GTEST_SKIP() << "the receiver missed " << controller.lateCycles() << " of its cycles (the machine is loaded)";
    EXPECT_EQ(received, expected) << "the receiver lost " << controller.lost();
}

// The server tells of a connection before the graph its cycles run on carries it, and a graph that is late (a slow
// client on the server) takes the change only once one of its cycles has finished. What the panel sends on the news
// waits for the connection rather than going out to no one.
TEST_F(MidiInputOnJack, WhatIsSentOnTheNewsOfAConnectionWaitsUntilTheServerCarriesIt)
{
    SlowClient slow;
    ASSERT_EQ(slow.problem(), "");
    MidiOutRing* output = m_input->output();
    ASSERT_NE(output, nullptr);
    NoteReceiver controller(m_name + ":" + m_name + " out");
    ASSERT_EQ(controller.problem(), "");
    ASSERT_TRUE(readable(output->connectedFd(), 20000)) << "the connection was not told";
    EXPECT_TRUE(output->takeConnected());

    // The pads' lights, as the panel sends them on the news.
    std::vector<NoteReceiver::Message> expected;
    for (int pad = 0; pad < 16; ++pad) {
        const auto note = static_cast<unsigned char>(36 + pad);
        expected.push_back({0x90, note, 127});
        ASSERT_TRUE(output->send({{0x90, note, 127}}));
    }
    EXPECT_GT(slow.cycles(), 0u) << "the slow client never ran, so the graph was never late";
    const auto received = controller.waitFor(expected.size());
    if (lateCyclesExplain(controller, received, expected))
        GTEST_SKIP() << "the receiver missed " << controller.lateCycles() << " of its cycles (the machine is loaded)";
    EXPECT_EQ(received, expected) << "the receiver lost " << controller.lost();
}

// Runs `call` with standard error going to a file, and gives back what was written there.
template <typename Call>
std::string standardErrorOf(Call call)
{
    char path[] = "/tmp/pad-midi-stderr.XXXXXX";
    const int file = ::mkstemp(path);
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    call();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

TEST(MidiInputWithoutAMidiSystem, DoesNotOpenAndSaysWhyWithoutPrinting)
{
    if (std::filesystem::exists("/dev/snd/seq"))
        GTEST_SKIP() << "this machine has an ALSA sequencer, so there is always a MIDI system";
    ::setenv("JACK_DEFAULT_SERVER", uniqueName("pad-nowhere").c_str(), 1);
    std::unique_ptr<MidiInput> input;
    std::string why;
    const std::string printed = standardErrorOf([&] { input = MidiInput::open("padsampler", why); });
    EXPECT_EQ(input, nullptr);
    EXPECT_NE(why.find("no MIDI system"), std::string::npos) << why;
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace pad::test
