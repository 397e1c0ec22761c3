// SPDX-License-Identifier: GPL-3.0-or-later
// Another program in a Link session that plays on JACK, for the tests and the phase benchmark: it joins at the
// tempo given and clicks on every bar of the session (a quantum of four beats), placed where it is heard, its
// port's playback latency counted as a careful Link program does. It also listens on an input and reports each
// onset there. Its lines: "joined", "latency N" (frames), "bar F" (the server's frame its click begins on) and
// "heard F" (the frame an onset at its input begins on). On standard input, "listen PORT" connects PORT to its
// input; the end of input leaves.
#include <jack/jack.h>
#include <poll.h>
#include <unistd.h>

#include <ableton/Link.hpp>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/lockfree/spsc_queue.h"

namespace {

constexpr double Quantum = 4.0;
constexpr int ClickFrames = 64;
constexpr float OnsetLevel = 0.1f;
constexpr int QuietFrames = 4000;

struct Event {
    bool bar = false;  // else heard
    jack_nframes_t frame = 0;
};

struct Peer {
    explicit Peer(double tempo) : link(tempo) {}
    ableton::Link link;
    jack_client_t* client = nullptr;
    jack_port_t* click = nullptr;
    jack_port_t* input = nullptr;
    std::atomic<jack_nframes_t> latency{0};
    pad::SpscQueue<Event, 4096> events;
    // Process thread only.
    int clickLeft = 0;
    int quiet = QuietFrames;
    double lastBeat = -1e9;
};

int process(jack_nframes_t frames, void* arg)
{
    auto& peer = *static_cast<Peer*>(arg);
    const jack_nframes_t first = jack_last_frame_time(peer.client);
    const int rate = static_cast<int>(jack_get_sample_rate(peer.client));
    jack_latency_range_t range{};
    jack_port_get_latency_range(peer.click, JackPlaybackLatency, &range);
    peer.latency.store(range.max, std::memory_order_relaxed);

    // The period's first frame is heard a latency after the cycle's start as the server reckons it, on Link's
    // clock (JACK's clock is read beside it to carry the time across).
    jack_nframes_t cycleFrame = 0;
    jack_time_t cycleStart = 0;
    jack_time_t nextStart = 0;
    float periodMicros = 0.0f;
    jack_get_cycle_times(peer.client, &cycleFrame, &cycleStart, &nextStart, &periodMicros);
    const auto linkNow = peer.link.clock().micros();
    const jack_time_t jackNow = jack_get_time();
    const auto renderedAt = linkNow - std::chrono::microseconds(static_cast<int64_t>(jackNow - cycleStart));
    const auto heardAt = renderedAt + std::chrono::microseconds(static_cast<int64_t>(range.max) * 1000000 / rate);
    const auto session = peer.link.captureAudioSessionState();
    const double beatAtStart = session.beatAtTime(heardAt, Quantum);
    const double framesPerBeat = 60.0 * rate / session.tempo();

    auto* out = static_cast<float*>(jack_port_get_buffer(peer.click, frames));
    for (jack_nframes_t i = 0; i < frames; ++i) {
        const double beat = beatAtStart + i / framesPerBeat;
        if (peer.lastBeat > -1e8 && std::floor(beat / Quantum) > std::floor(peer.lastBeat / Quantum)) {
            peer.clickLeft = ClickFrames;
            peer.events.push({true, first + i});
        }
        peer.lastBeat = beat;
        out[i] = peer.clickLeft > 0 ? 0.5f : 0.0f;
        if (peer.clickLeft > 0)
            --peer.clickLeft;
    }

    const auto* in = static_cast<const float*>(jack_port_get_buffer(peer.input, frames));
    for (jack_nframes_t i = 0; i < frames; ++i) {
        if (std::fabs(in[i]) > OnsetLevel) {
            if (peer.quiet >= QuietFrames)
                peer.events.push({false, first + i});
            peer.quiet = 0;
        } else if (peer.quiet < QuietFrames) {
            ++peer.quiet;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Peer peer(argc > 1 ? std::atof(argv[1]) : 120.0);
    const std::string name = "link-peer-" + std::to_string(::getpid());
    jack_status_t status{};
    peer.client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (!peer.client) {
        std::fprintf(stderr, "no JACK server (status %d)\n", static_cast<int>(status));
        return 1;
    }
    peer.click = jack_port_register(peer.client, "click", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    peer.input = jack_port_register(peer.client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    peer.link.enable(true);
    if (!peer.click || !peer.input || jack_set_process_callback(peer.client, process, &peer) != 0 ||
        jack_activate(peer.client) != 0) {
        std::fprintf(stderr, "the peer's JACK ports did not open\n");
        return 1;
    }
    // Its click goes to the first playback port, as the panel's left output does: the server then gives it the
    // playback latency of a program that is heard.
    if (const char** playback = jack_get_ports(peer.client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                               JackPortIsPhysical | JackPortIsInput)) {
        if (playback[0])
            jack_connect(peer.client, jack_port_name(peer.click), playback[0]);
        jack_free(playback);
    }
    std::printf("joined\n");
    std::fflush(stdout);

    jack_nframes_t latencyTold = 0;
    std::string line;
    for (;;) {
        pollfd input{0, POLLIN, 0};
        if (::poll(&input, 1, 10) > 0) {
            if (!std::getline(std::cin, line))
                break;
            if (line.rfind("listen ", 0) == 0)
                jack_connect(peer.client, line.substr(7).c_str(), jack_port_name(peer.input));
        }
        // Told again whenever the server changes it (as when the click's connection is made).
        if (const jack_nframes_t latency = peer.latency.load(); latency != latencyTold) {
            latencyTold = latency;
            std::printf("latency %u\n", latency);
        }
        while (const auto event = peer.events.pop())
            std::printf("%s %u\n", event->bar ? "bar" : "heard", event->frame);
        std::fflush(stdout);
    }
    jack_deactivate(peer.client);
    jack_client_close(peer.client);
    peer.link.enable(false);
    return 0;
}
