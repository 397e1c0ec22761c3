// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI input open on the test JACK server and a second client's sender connected to it, under names of this
// process's own; skipped when jackd is not installed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/midi/midi_input.h"
#include "tests/midi/midi_server.h"
#include "tests/midi/note_sender.h"

namespace pad::test {

class ConnectedInput : public ::testing::Test {
protected:
    explicit ConnectedInput(const std::string& stem) : m_name(uniqueName(stem)) {}

    void SetUp() override
    {
        if (m_server.skip())
            GTEST_SKIP() << m_server.problem();
        ASSERT_EQ(m_server.problem(), "");
        std::string why;
        m_input = MidiInput::open(m_name, why);
        ASSERT_NE(m_input, nullptr) << why;
        ASSERT_STREQ(m_input->systemName(), "JACK");
        m_sender = std::make_unique<NoteSender>(m_name, m_name);
        ASSERT_EQ(m_sender->problem(), "");
    }

    MidiServer m_server;
    const std::string m_name;
    std::unique_ptr<MidiInput> m_input;
    std::unique_ptr<NoteSender> m_sender;
};

}  // namespace pad::test
