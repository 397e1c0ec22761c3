// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/jack_listener.h"

#include <unistd.h>

#include <cmath>

namespace pad::test {

// Measures the sound arriving at two input ports and asks the server about its ports. In each
// cycle process() folds the samples into atomics: the peak, the first frame above a watched level,
// the frame total and the period. The test's thread reads or resets these while cycles keep
// running, so no lock is held on the process thread.
JackListener::JackListener() : m_jack("listener-" + std::to_string(::getpid()))
{
    m_in[0] = m_jack.addPort("in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
    m_in[1] = m_jack.addPort("in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
    m_jack.activate(&JackListener::process, this);
}

std::vector<std::string> JackListener::ports(const std::string& pattern) const
{
    std::vector<std::string> found;
    // The result is null when nothing matches; otherwise it is a null-terminated array that must
    // go back through jack_free.
    if (const char** names = jack_get_ports(m_jack.handle(), pattern.c_str(), nullptr, 0)) {
        for (const char** name = names; *name; ++name)
            found.emplace_back(*name);
        jack_free(names);
    }
    return found;
}

std::vector<std::string> JackListener::connections(const std::string& port) const
{
    std::vector<std::string> found;
    jack_port_t* handle = jack_port_by_name(m_jack.handle(), port.c_str());
    if (!handle)
        return found;
    // Unlike jack_port_get_connections, this call also works for ports that belong to other
    // clients.
    if (const char** names = jack_port_get_all_connections(m_jack.handle(), handle)) {
        for (const char** name = names; *name; ++name)
            found.emplace_back(*name);
        jack_free(names);
    }
    return found;
}

std::string JackListener::input(int index) const
{
    return jack_port_name(m_in[index]);
}

bool JackListener::listenTo(const std::string& left, const std::string& right)
{
    return jack_connect(m_jack.handle(), left.c_str(), jack_port_name(m_in[0])) == 0 &&
           jack_connect(m_jack.handle(), right.c_str(), jack_port_name(m_in[1])) == 0;
}

float JackListener::takeLoudest()
{
    // Reading and clearing in one step means no peak stored in between is lost.
    return m_loudest.exchange(0.0f);
}

void JackListener::watchOnset(float level)
{
    // A negative level turns the search off first, so a cycle that begins during the reset records
    // no onset.
    m_onsetLevel.store(-1.0f);
    m_onset.store(-1);
    m_onsetLevel.store(level);
}

bool JackListener::setPeriod(int frames)
{
    return jack_set_buffer_size(m_jack.handle(), static_cast<jack_nframes_t>(frames)) == 0;
}

int JackListener::process(std::uint32_t frames, void* self)
{
    auto& listener = *static_cast<JackListener*>(self);
    float loudest = 0.0f;
    const float level = listener.m_onsetLevel.load();
    for (jack_port_t* port : listener.m_in) {
        const auto* samples = static_cast<const float*>(jack_port_get_buffer(port, frames));
        for (std::uint32_t i = 0; i < frames; ++i) {
            loudest = std::fmax(loudest, std::fabs(samples[i]));
            if (level >= 0.0f && std::fabs(samples[i]) > level) {
                // The cycle's start plus the index: a start of 5120 and i = 17 give 5137.
                const auto frame = static_cast<std::int64_t>(jack_last_frame_time(listener.m_jack.handle())) + i;
                std::int64_t seen = listener.m_onset.load();
                // Keeps the earliest onset of both ports: if the first crosses at 5137 and the
                // second at 5130, 5130 stays. Later cycles have higher frames and change nothing.
                while ((seen < 0 || frame < seen) && !listener.m_onset.compare_exchange_weak(seen, frame)) {
                }
                break;
            }
        }
    }
    // A maximum that takeLoudest() may clear at any moment: compare and swap, never a plain store.
    float seen = listener.m_loudest.load();
    while (loudest > seen && !listener.m_loudest.compare_exchange_weak(seen, loudest)) {
    }
    // Counted after the peak is stored, so whoever sees the total grow can already take those
    // frames' peak.
    listener.m_frames.fetch_add(frames);
    listener.m_period.store(static_cast<int>(frames));
    return 0;
}

}  // namespace pad::test
