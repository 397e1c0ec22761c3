// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/note_sender.h"

#include <RtMidi.h>

#include "tests/midi/test_jack_client.h"

namespace pad::test {

NoteSender::NoteSender(const std::string& client, const std::string& port)
{
    const std::string wanted = client + ":" + port;
    const std::string sender = client + "-sender";
    try {
        m_out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, sender);
        m_out->setErrorCallback(
            [](RtMidiError::Type, const std::string& text, void* self) {
                auto& problem = static_cast<NoteSender*>(self)->m_problem;
                if (problem.empty())
                    problem = text;
            },
            this);
        m_out->openVirtualPort("out");
    } catch (const std::exception& error) {
        m_problem = error.what();
    }
    if (!m_problem.empty())
        return;
    // Connected by name from a client of the test's own: RtMidi only connects by a number in the list of ports,
    // which other clients of a shared server change as they come and go.
    TestJackClient patch(client + "-patch");
    if (!patch.connect(sender + ":out", wanted))
        m_problem = patch.problem();
}

NoteSender::~NoteSender() = default;

void NoteSender::send(const std::vector<unsigned char>& message)
{
    m_out->sendMessage(&message);
}

}  // namespace pad::test
