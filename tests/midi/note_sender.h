// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A second MIDI client: sends messages through RtMidi's JACK side, its output port connected to an input port that
// another client has opened.

#include <memory>
#include <string>
#include <vector>

class RtMidiOut;

namespace pad::test {

class NoteSender {
public:
    // Connects to the port "`client`:`port`"; problem() says why not.
    NoteSender(const std::string& client, const std::string& port);
    ~NoteSender();

    const std::string& problem() const { return m_problem; }
    void send(const std::vector<unsigned char>& message);

private:
    std::unique_ptr<RtMidiOut> m_out;
    std::string m_problem;
};

}  // namespace pad::test
