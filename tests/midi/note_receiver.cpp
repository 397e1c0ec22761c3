/*
 * Opens a JACK MIDI input through RtMidi, connects another client's output port to it and collects
 * what arrives. RtMidi's callback appends each message under m_mutex and then notifies m_arrived;
 * the waiting methods sleep on that condition and read the same list. A failure in the constructor
 * ends up in m_problem and stops the set-up, so a caller checks problem() before waiting.
 */
#include "tests/midi/note_receiver.h"

#include <RtMidi.h>
#include <jack/jack.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace pad::test {

NoteReceiver::NoteReceiver(const std::string& output)
{
    // The process id keeps the client names of two test processes on one server apart.
    const std::string receiver = "receiver-" + std::to_string(::getpid());
    try {
        m_in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, receiver);
        m_in->setErrorCallback(
            [](RtMidiError::Type, const std::string& text, void* self) {
                auto& problem = static_cast<NoteReceiver*>(self)->m_problem;
                if (problem.empty())
                    problem = text;
            },
            this);
        m_in->setCallback(
            [](double, std::vector<unsigned char>* message, void* self) {
                auto& receiver = *static_cast<NoteReceiver*>(self);
                {
                    std::lock_guard lock(receiver.m_mutex);
                    receiver.m_messages.push_back(*message);
                }
                receiver.m_arrived.notify_all();
            },
            this);
        m_in->openVirtualPort("in");
    } catch (const std::exception& error) {
        m_problem = error.what();
    }
    if (!m_problem.empty())
        return;
    // Connected by name from a client of its own, as NoteSender does.
    jack_status_t status{};
    // With JackNoStartServer the open fails when no server runs, instead of starting one.
    jack_client_t* patch = jack_client_open((receiver + "-patch").c_str(), JackNoStartServer, &status);
    if (!patch) {
        m_problem = "no JACK server to connect the receiver";
        return;
    }
    if (jack_connect(patch, output.c_str(), (receiver + ":in").c_str()) != 0)
        m_problem = "the receiver did not connect to " + output;
    jack_client_close(patch);
}

NoteReceiver::~NoteReceiver() = default;

std::vector<NoteReceiver::Message> NoteReceiver::waitFor(std::size_t count)
{
    std::unique_lock lock(m_mutex);
    // Messages already in the list count, so this may return at once; after the limit the list
    // returned can be shorter than count.
    m_arrived.wait_for(lock, std::chrono::seconds(20), [&] { return m_messages.size() >= count; });
    return m_messages;
}

bool NoteReceiver::waitForMessage(const Message& message)
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::seconds(20), [&] {
        return std::find(m_messages.begin(), m_messages.end(), message) != m_messages.end();
    });
}

std::vector<NoteReceiver::Message> NoteReceiver::take()
{
    std::lock_guard lock(m_mutex);
    // Copying out and emptying under one lock loses no message that arrives in between.
    return std::exchange(m_messages, {});
}

}  // namespace pad::test
