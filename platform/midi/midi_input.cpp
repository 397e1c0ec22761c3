// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/midi_input.h"

#include <RtMidi.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/jack/jack_client.h"
#include "platform/midi/jack_midi_port.h"
#include "platform/midi/midi_system_probe.h"

namespace pad {

std::unique_ptr<MidiInput> MidiInput::open(const std::string& name, std::string& why)
{
    return openFirst(nullptr, true, "", name, why);
}

std::unique_ptr<MidiInput> MidiInput::open(JackClient* shared, const std::string& noJack, const std::string& name,
                                           std::string& why)
{
    return openFirst(shared, shared != nullptr, shared ? "" : noJack, name, why);
}

std::unique_ptr<MidiInput> MidiInput::openFirst(JackClient* shared, bool tryJack, std::string reasons,
                                                const std::string& name, std::string& why)
{
    why.clear();
    for (const char* system : {"JACK", "ALSA sequencer"}) {
        const bool jack = system[0] == 'J';
        if (jack && !tryJack)
            continue;
        const int readyFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (readyFd < 0) {
            why = std::string("no event descriptor for MIDI input: ") + std::strerror(errno);
            return nullptr;
        }
        std::unique_ptr<MidiInput> input(new MidiInput(readyFd, system));
        std::string reason;
        const bool opened = !jack    ? input->openAlsa(name, reason)
                            : shared ? input->openOn(*shared, name, reason)
                                     : input->openJack(name, reason);
        if (opened)
            return input;
        reasons += (reasons.empty() ? "" : ", ") + reason;
    }
    why = "no MIDI system: " + reasons;
    return nullptr;
}

MidiInput::MidiInput(int readyFd, const char* systemName) : m_readyFd(readyFd), m_systemName(systemName) {}

MidiInput::~MidiInput()
{
    if (m_jack)
        m_jack->detach();
    m_ownClient.reset();
    m_alsa.reset();
    ::close(m_readyFd);
}

bool MidiInput::openJack(const std::string& name, std::string& why)
{
    m_ownClient = JackClient::open(name, why);
    return m_ownClient && openOn(*m_ownClient, name, why);
}

bool MidiInput::openOn(JackClient& client, const std::string& name, std::string& why)
{
    m_jack = JackMidiPort::open(client, name, &MidiInput::received, this, why, &m_output);
    return m_jack != nullptr;
}

bool MidiInput::openAlsa(const std::string& name, std::string& why)
{
    if (!alsaSequencerOpens()) {
        why = "the ALSA sequencer cannot be opened";
        return false;
    }
    // RtMidi's ALSA side opens the sequencer again in its constructor, before an error callback can be set.
    QuietAlsaOnThisThread quiet;
    m_opener = std::this_thread::get_id();
    try {
        // The queue size only matters for polling, which a callback replaces.
        m_alsa = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, name, 1);
        // With an error callback RtMidi neither prints nor throws; errors are read back from m_openError.
        m_alsa->setErrorCallback(
            [](RtMidiError::Type type, const std::string& text, void* self) { failed(type, text, self); }, this);
        m_alsa->setCallback([](double, std::vector<unsigned char>* message,
                               void* self) { received(message->data(), message->size(), 0, self); },
                            this);
        m_alsa->ignoreTypes(true, true, true);
        m_alsa->openVirtualPort(name);
    } catch (const std::exception& error) {
        m_openError = error.what();
    }
    m_opener = std::thread::id{};
    if (m_openError.empty())
        return true;
    why = "the ALSA sequencer gave no MIDI port (" + m_openError + ")";
    m_alsa.reset();
    return false;
}

void MidiInput::failed(int type, const std::string& text, void* self)
{
    auto& input = *static_cast<MidiInput*>(self);
    // A report from RtMidi's own thread arrives after open; it must not allocate, and nothing reads it.
    if (std::this_thread::get_id() != input.m_opener.load() || type == RtMidiError::DEBUG_WARNING)
        return;
    if (input.m_openError.empty())
        input.m_openError = text;
}

void MidiInput::received(const unsigned char* bytes, std::size_t size, std::uint32_t frame, void* self)
{
    auto& input = *static_cast<MidiInput*>(self);
    MidiStrikes* strikes = input.m_strikes.load();
    // Only note-ons play a pad; note-offs and everything else (sysex, clock, other channel messages) do not.
    input.m_reader.read(bytes, size, [&input, strikes, frame](const MidiNote& note) {
        if (!note.on)
            return;
        const MidiNoteOn noteOn{note.channel, note.note, note.velocity, ++input.m_sequence};
        // Before the UI is woken: the strike may start the note's pad in this cycle's mix.
        if (strikes)
            strikes->strike(noteOn, frame);
        if (!input.m_waiting.push(noteOn)) {
            // The ring is full, so readyFd is already readable.
            input.m_dropped.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        input.signalReady();
    });
}

void MidiInput::signalReady()
{
    const std::uint64_t one = 1;
    // Fails only when the counter is at its maximum, which leaves it readable anyway.
    if (::write(m_readyFd, &one, sizeof one) < 0) {
    }
}

void MidiInput::takeNoteOns(const std::function<void(const MidiNoteOn&)>& each)
{
    // Readiness is cleared before the ring is read, so a note-on pushed after this read sets it again.
    std::uint64_t count = 0;
    if (::read(m_readyFd, &count, sizeof count) < 0) {
    }
    try {
        while (const auto noteOn = m_waiting.pop())
            each(*noteOn);
    } catch (...) {
        // The rest still waits; keep saying so.
        if (m_waiting.size() > 0)
            signalReady();
        throw;
    }
}

}  // namespace pad
