// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's engine and another Link program on one JACK server (the one JACK_DEFAULT_SERVER names), for the
// second-peer test and the phase benchmark. The peer (tests/link/jack_link_peer.cpp) begins the session at the
// tempo given; the panel joins, its JACK output connected to the playback ports and to the peer's input, and
// starts a one-bar loop with a click at its start on the next bar. The peer reports the frames of its own bars and
// of the clicks it hears from the panel.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/audio/sound_files.h"
#include "tests/link/peer_process.h"

namespace pad {
class AudioEngine;
class JackClient;
class PlayTiming;
}  // namespace pad

namespace pad::test {

class JackLinkRun {
public:
    // Everything up to the loop's start; problem() says what failed.
    JackLinkRun(const TempFolder& files, double tempo);
    ~JackLinkRun();
    JackLinkRun(const JackLinkRun&) = delete;
    JackLinkRun& operator=(const JackLinkRun&) = delete;

    const std::string& problem() const { return m_problem; }
    // Plays on for the time given, reading the peer's reports; false when the peer went away.
    bool play(double seconds);
    // Holds the panel's JACK cycle up once, as a loaded machine does, before its mix or after it; returns once the
    // held cycle has ended. Held after the mix for longer than a period, the server runs on without the panel for a
    // cycle or more; held before it for a period and a bit, the panel's mix reads the time of the next cycle, for
    // which the server then runs it again at once.
    enum class Hold { BeforeTheMix, AfterTheMix };
    void holdOneCycle(std::chrono::microseconds howLong, Hold where);
    // Frames the panel's mixer was told it missed, and the output's count of the dropouts.
    uint64_t skippedFrames() const;
    uint64_t underruns() const;

    // For each bar the panel was heard on after its first (whose click the fade-in softens): the frames from the
    // peer's nearest bar to the panel's, each at the speaker (its frame plus its output's playback latency).
    struct Offsets {
        std::vector<long> frames;
    };
    Offsets offsets() const;
    uint32_t panelLatency() const;
    uint32_t peerLatency() const { return m_peerLatency; }
    int sampleRate() const;

private:
    void readPeer();
    bool waitForLine(const std::string& start, double seconds);

    PeerProcess m_peer;
    std::string m_pending;
    std::vector<long long> m_bars;
    std::vector<long long> m_heard;
    uint32_t m_peerLatency = 0;
    std::unique_ptr<JackClient> m_client;
    // Owned by the client's parts.
    std::atomic<int64_t>* m_holdBefore = nullptr;
    std::atomic<int64_t>* m_holdAfter = nullptr;
    std::unique_ptr<AudioEngine> m_engine;
    std::unique_ptr<PlayTiming> m_timing;
    std::string m_problem;
};

}  // namespace pad::test
