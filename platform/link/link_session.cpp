// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/link/link_session.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <ableton/Link.hpp>
#include <ableton/link/HostTimeFilter.hpp>
#include <chrono>
#include <cstdio>

namespace pad {

namespace {
constexpr double Quantum = BeatsPerBar;
}

struct LinkSession::State {
    explicit State(double tempo) : link(tempo) {}
    ableton::Link link;
    // Audio thread only: maps the mixer's frames to the host's clock. Its points are reserved when it is made.
    ableton::link::HostTimeFilter<ableton::link::platform::Clock> frameTime;
    uint64_t periods = 0;
};

LinkSession::LinkSession(double tempo) : m_state(std::make_unique<State>(tempo))
{
    static bool told = false;
    if (!discoveryCanReachOthers() && !told) {
        told = true;
        std::fputs("padsampler: Link: no network interface carries multicast; the session has this program alone\n",
                   stderr);
    }
    m_state->link.enable(true);
}

LinkSession::~LinkSession()
{
    m_state->link.enable(false);
}

double LinkSession::tempo() const
{
    return m_state->link.captureAppSessionState().tempo();
}

void LinkSession::proposeTempo(double bpm)
{
    auto session = m_state->link.captureAppSessionState();
    session.setTempo(bpm, m_state->link.clock().micros());
    m_state->link.commitAppSessionState(session);
}

int LinkSession::peers() const
{
    return static_cast<int>(m_state->link.numPeers());
}

PeriodGrid LinkSession::place(uint64_t frame, int, int rate, uint32_t latencyFrames, RenderStart startedAt)
{
    // The period's first frame is heard a latency after its render began. Where the output's server gives that
    // time (a JACK cycle's start), it is the time: every client of the server then reads the same one, however
    // late each was woken, and a cycle this program missed does not shift it. Otherwise the filter smooths the
    // callbacks' jitter; until it has points enough to fit a line (or if its fit strays), the clock read now.
    const auto now = m_state->link.clock().micros();
    auto renderedAt = m_state->frameTime.sampleTimeToHostTime(static_cast<double>(frame));
    if (startedAt != RenderStart{}) {
        const auto since = std::chrono::steady_clock::now() - startedAt;
        renderedAt = now - std::chrono::duration_cast<std::chrono::microseconds>(since);
    } else if (++m_state->periods < 3 || renderedAt - now > std::chrono::seconds(1) ||
               now - renderedAt > std::chrono::seconds(1)) {
        renderedAt = now;
    }
    const auto heardAt = renderedAt +
                         std::chrono::microseconds(static_cast<int64_t>(latencyFrames) * 1000000 / std::max(rate, 1));
    const auto session = m_state->link.captureAudioSessionState();
    PeriodGrid grid;
    grid.beatAtStart = session.beatAtTime(heardAt, Quantum);
    grid.framesPerBeat = 60.0 * rate / session.tempo();
    return grid;
}

bool LinkSession::discoveryCanReachOthers()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_MULTICAST) && !(flags & IFF_LOOPBACK))
            found = true;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace pad
