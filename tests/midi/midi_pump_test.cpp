// SPDX-License-Identifier: GPL-3.0-or-later
// Note-ons from a real JACK client reach the window's handler through the event gate, on the UI thread, one at a
// time, with their velocity and channel: while a handler runs they wait, and run right after it in the order they
// came.

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

#include "platform/midi/midi_input.h"
#include "platform/qt/qt_midi_pump.h"
#include "platform/toolkit/event_gate.h"
#include "tests/midi/connected_input.h"
#include "tests/midi/note_receiver.h"

namespace pad::test {
namespace {

// Runs the event loop until `done` holds or a generous limit against a hang has passed.
template <typename Condition>
bool processEventsUntil(Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}

class MidiPump : public ConnectedInput {
protected:
    MidiPump() : ConnectedInput("padpump") {}

    void SetUp() override
    {
        ConnectedInput::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_pump = std::make_unique<QtMidiPump>(
            *m_input, m_gate,
            [this](const MidiNoteOn& noteOn) {
                m_heard.push_back(noteOn.note);
                m_struck.push_back({noteOn.velocity, noteOn.channel});
                m_threads.push_back(std::this_thread::get_id());
                // One at a time: no handler runs inside another.
                EXPECT_TRUE(m_gate.busy());
            },
            [this] {
                ++m_connections;
                EXPECT_TRUE(m_gate.busy());
            });
    }

    void noteOn(int note, int velocity = 100, int channel = 0)
    {
        m_sender->send({static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(note),
                        static_cast<unsigned char>(velocity)});
    }

    EventGate m_gate;
    std::unique_ptr<QtMidiPump> m_pump;
    std::vector<int> m_heard;
    std::vector<std::pair<int, int>> m_struck;  // velocity, channel
    int m_connections = 0;
    std::vector<std::thread::id> m_threads;
};

TEST_F(MidiPump, NoteOnsReachTheHandlerOnTheUiThreadInOrder)
{
    noteOn(36, 100);
    m_sender->send({0x80, 36, 0});
    noteOn(51, 1, 9);
    noteOn(40, 127, 15);
    ASSERT_TRUE(processEventsUntil([&] { return m_heard.size() >= 3; }));
    EXPECT_EQ(m_heard, (std::vector<int>{36, 51, 40}));
    EXPECT_EQ(m_struck, (std::vector<std::pair<int, int>>{{100, 0}, {1, 9}, {127, 15}}));
    for (const auto& thread : m_threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(MidiPump, NoteOnsWaitWhileAHandlerRunsAndFollowIt)
{
    // A handler that keeps the event loop going while it runs, as a modal dialog does.
    m_gate.dispatch([&] {
        noteOn(44);
        noteOn(45);
        EXPECT_TRUE(processEventsUntil([&] { return m_gate.pending() == 2; })) << "the note-ons never came";
        EXPECT_EQ(m_heard, std::vector<int>{}) << "a note-on ran inside another handler";
        m_heard.push_back(-1);
    });
    EXPECT_EQ(m_heard, (std::vector<int>{-1, 44, 45}));
}

TEST_F(MidiPump, AControllerConnectingToTheOutputIsToldThroughTheGate)
{
    EXPECT_EQ(m_connections, 0) << "the sender on the input is no controller on the output";
    NoteReceiver controller(m_name + ":" + m_name + " out");
    ASSERT_EQ(controller.problem(), "");
    ASSERT_TRUE(processEventsUntil([&] { return m_connections >= 1; }));
    EXPECT_EQ(m_connections, 1);
}

}  // namespace
}  // namespace pad::test

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
