// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The latency benchmark's ear on PipeWire, as a node of the graph itself: a capture stream of the null sink's
// monitor, its own thread loop, each loud frame placed on the steady clock by the graph's own time of the cycle that
// carried it (pw_stream_get_time_n), not by when its buffer reached this process. And a click of the benchmark's
// own, played as a node of the same graph, to check the ear against: the instant its first frame was put into the
// graph is known to the frame.
#include <cstdint>
#include <memory>
#include <string>

#include "bench/load/ear.h"

namespace pad::test {

class GraphEar : public Ear {
public:
    GraphEar();
    ~GraphEar() override;
    // The monitor of the sink of that node name, asking the graph for `latencyFrames` at its rate as the node's
    // latency, or for none when 0: the ear then hears the graph at the cycle the others ask for. False, with the
    // reason, when the daemon, the stream or its first cycle did not come.
    bool open(const std::string& sink, int latencyFrames, std::string& why);

    void arm() override;
    void sent() override;
    double heardMs(std::chrono::milliseconds limit) override;
    void waitForSilence(std::chrono::milliseconds stretch) override;

    // [any] The graph's rate, and the smallest and largest cycle (frames) since the last forgetCycles().
    int rate() const;
    int shortestCycle() const;
    int longestCycle() const;
    void forgetCycles();
    // [any] Nanoseconds on the steady clock: the first loud frame after arm() as the graph placed it, and when this
    // process's callback had it in hand; 0 while nothing loud came.
    std::int64_t heardAtNs() const;
    std::int64_t handledAtNs() const;

    struct Parts;

private:
    std::unique_ptr<Parts> m;
};

// A bare playback node of the benchmark's own: play() asks for a click (half scale, 20 ms) from the first frame of
// the next buffer that the graph takes from it.
class GraphClick {
public:
    GraphClick();
    ~GraphClick();
    // Asking the graph for `latencyFrames` at its rate, as a program at that period does.
    bool open(int latencyFrames, std::string& why);
    void play();
    // [any] Nanoseconds on the steady clock when the callback wrote the click's first frame, and when PipeWire's
    // time says that frame reaches the sink; 0 until the click is written.
    std::int64_t writtenAtNs() const;
    std::int64_t dueAtNs() const;

    struct Parts;

private:
    std::unique_ptr<Parts> m;
};

}  // namespace pad::test
