// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/midi_start.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/jack/jack_opening.h"
#include "platform/midi/midi_input.h"
#include "platform/qt/qt_midi_pump.h"

namespace pad {

// What the opening thread leaves for the UI thread: the port or why there is none, and an eventfd that turns
// readable when it is there.
struct MidiStart::Opening {
    std::unique_ptr<MidiInput> input;
    std::string why;
    int openedFd = -1;
    std::atomic<bool> opened{false};  // input and why are written
};

namespace {

// The openings of the process, reachable to the end, so that a leak checker does not count the port that goes with
// the process.
std::vector<void*>& keptForTheProcess()
{
    static auto* kept = new std::vector<void*>;
    return *kept;
}

}  // namespace

void NoteStrikes::strike(const MidiNoteOn& noteOn, std::uint32_t frame) noexcept
{
    m_engine.strike(noteOn.note, m_velocity ? noteOn.velocity : 127, frame, noteOn.sequence);
}

MidiStart::MidiStart(std::shared_ptr<JackOpening> jack, EventGate& events,
                     std::function<void(const MidiNoteOn&)> onNoteOn, std::function<void(MidiOutRing&)> onOutput,
                     std::function<void()> onConnected, MidiStrikes* strikes)
    : m_events(events),
      m_onNoteOn(std::move(onNoteOn)),
      m_onOutput(std::move(onOutput)),
      m_onConnected(std::move(onConnected)),
      m_strikes(strikes),
      m_opening(new Opening)
{
    keptForTheProcess().push_back(m_opening);
    m_opening->openedFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_opening->openedFd < 0) {
        std::perror("padsampler: MIDI off");
        return;
    }
    m_opened = std::make_unique<QSocketNotifier>(m_opening->openedFd, QSocketNotifier::Read);
    QObject::connect(m_opened.get(), &QSocketNotifier::activated, [this] { takeOver(); });
    // Detached: the program may end while a stuck server keeps it waiting.
    std::thread([opening = m_opening, jack = std::move(jack)] {
        std::string noJack;
        JackClient* client = jack->wait(noJack);
        opening->input = MidiInput::open(client, noJack, "Pad Sampler", opening->why);
        opening->opened.store(true, std::memory_order_release);
        const std::uint64_t one = 1;
        if (::write(opening->openedFd, &one, sizeof one) < 0)
            std::perror("padsampler: MIDI");
    }).detach();
}

MidiStart::~MidiStart()
{
    m_pump.reset();
    m_opened.reset();
}

void MidiStart::takeOver()
{
    if (!m_opening->opened.load(std::memory_order_acquire))
        return;
    m_opened->setEnabled(false);
    if (!m_opening->input) {
        std::fprintf(stderr, "padsampler: MIDI off (%s); pads answer to clicks and keys\n", m_opening->why.c_str());
        return;
    }
    m_opening->input->setStrikes(m_strikes);
    m_pump = std::make_unique<QtMidiPump>(*m_opening->input, m_events, m_onNoteOn, m_onConnected);
    if (MidiOutRing* output = m_opening->input->output(); output && m_onOutput)
        m_onOutput(*output);
}

}  // namespace pad
