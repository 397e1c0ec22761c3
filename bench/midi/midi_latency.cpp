// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the MIDI input on the JACK server named by JACK_DEFAULT_SERVER (tools/midi-server.sh starts one):
// how long opening takes when no server answers and when one does, then the time from RtMidiOut::sendMessage in
// a second client to the note-on being readable at readyFd().
//   midi_latency [messages=200]
// Sends are spread over the JACK period by a pause of 0..7 ms between them, so that they land at every phase.

#include <RtMidi.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/midi_input.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void summarise(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
    std::printf("%s (%zu): median %.2f ms, min %.2f, p10 %.2f, p90 %.2f, max %.2f\n", what, values.size(), at(0.5),
                values.front(), at(0.1), at(0.9), values.back());
}

}  // namespace

int main(int argc, char** argv)
{
    const int messages = argc > 1 ? std::atoi(argv[1]) : 200;
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    const std::string name = "midi-latency-" + std::to_string(::getpid());

    // With no server: the first open in a process pays for libjack's start-up, later ones do not.
    ::setenv("JACK_DEFAULT_SERVER", ("pad-nowhere-" + std::to_string(::getpid())).c_str(), 1);
    std::vector<double> noServer;
    std::string why;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        const bool opened = pad::MidiInput::open(name, why) != nullptr;
        noServer.push_back(millisecondsSince(start));
        if (opened)
            std::printf("a MIDI system answered where none should\n");
    }
    std::printf("open with no MIDI system: first %.2f ms, then", noServer.front());
    for (std::size_t i = 1; i < noServer.size(); ++i)
        std::printf(" %.2f", noServer[i]);
    std::printf(" ms (\"%s\")\n", why.c_str());
    if (!server) {
        std::printf("JACK_DEFAULT_SERVER is unset: source tools/midi-server.sh start for the rest\n");
        return 0;
    }
    ::setenv("JACK_DEFAULT_SERVER", server, 1);

    auto start = Clock::now();
    auto input = pad::MidiInput::open(name, why);
    const double openTime = millisecondsSince(start);
    if (!input) {
        std::fprintf(stderr, "no MIDI input: %s\n", why.c_str());
        return 1;
    }
    std::printf("open on %s: %.2f ms\n", input->systemName(), openTime);

    RtMidiOut out(RtMidi::UNIX_JACK, name + "-sender");
    unsigned port = out.getPortCount();
    for (unsigned i = 0; i < out.getPortCount(); ++i)
        if (out.getPortName(i) == name + ":" + name)
            port = i;
    if (port == out.getPortCount()) {
        std::fprintf(stderr, "the input's port is not among the JACK ports\n");
        return 1;
    }
    out.openPort(port, "out");

    std::mt19937 random(1);
    std::uniform_int_distribution<int> pause(0, 7000);
    std::vector<double> latencies;
    int lost = 0;
    for (int i = 0; i < messages; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        const std::vector<unsigned char> noteOn{0x90, static_cast<unsigned char>(36 + i % 16), 100};
        start = Clock::now();
        out.sendMessage(&noteOn);
        pollfd ready{input->readyFd(), POLLIN, 0};
        if (::poll(&ready, 1, 2000) != 1) {
            ++lost;
            continue;
        }
        latencies.push_back(millisecondsSince(start));
        input->takeNoteOns([](const pad::MidiNoteOn&) {});
    }
    summarise("sendMessage to readable readyFd", latencies);
    std::printf("lost: %d, dropped: %llu\n", lost, static_cast<unsigned long long>(input->dropped()));
    return 0;
}
