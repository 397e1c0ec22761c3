#include "tests/midi/note_sender.h"

#include <RtMidi.h>

namespace pad::test {

NoteSender::NoteSender(const std::string& client, const std::string& port)
{
    const std::string wanted = client + ":" + port;
    try {
        m_out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client + "-sender");
        m_out->setErrorCallback(
            [](RtMidiError::Type, const std::string& text, void* self) {
                auto& problem = static_cast<NoteSender*>(self)->m_problem;
                if (problem.empty())
                    problem = text;
            },
            this);
        std::string seen;
        for (unsigned i = 0; i < m_out->getPortCount(); ++i) {
            const std::string name = m_out->getPortName(i);
            if (name == wanted) {
                m_out->openPort(i, "out");
                return;
            }
            seen += " " + name;
        }
        m_problem = "no port " + wanted + " among:" + seen;
    } catch (const std::exception& error) {
        m_problem = error.what();
    }
}

NoteSender::~NoteSender() = default;

void NoteSender::send(const std::vector<unsigned char>& message)
{
    m_out->sendMessage(&message);
}

}  // namespace pad::test
