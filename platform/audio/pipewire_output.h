// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output as a node of PipeWire's own graph (libpipewire, no pulse server in between): it renders on
// PipeWire's real-time data thread, at the graph's rate, as many frames as each cycle asks for, and asks the graph
// for the program's period as its latency. While nothing plays the stream is made inactive, so the graph stops
// calling it; a start activates it at once.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_source;

namespace pad {

class PipeWireOutput : public AudioDevice {
public:
    // [UI, supervisor] Every member but the [any] and [audio] ones; PipeWire's data thread renders, and stop()
    // returns after its last render.
    // On the graph's rate when rate is 0, else at `rate` (the mix keeps its rate while pads play; PipeWire converts
    // then). Null, with the reason, when no PipeWire daemon answers within a short time (it is never started for
    // us), when it has no audio sink (it serves screens only, say), when `cancel` turns true meanwhile, or when the
    // daemon refuses the stream.
    static std::unique_ptr<PipeWireOutput> open(int rate, int period, const std::atomic<bool>* cancel,
                                                std::string& error);
    ~PipeWireOutput() override;

    // [any]
    int sampleRate() const override { return m_rate; }
    int periodFrames() const override { return m_period.load(); }
    void start(VoiceMixer& mixer) override;
    void stop() override;
    std::string describe() const override;
    bool lost() const override { return m_lost.load(); }  // [any]
    void rest() override;
    void wake() override;                                                // [any], without a lock
    uint64_t underruns() const override { return m_underruns.load(); }  // [any]
    bool setPeriod(int frames) override;
    // The graph's rate as the last cycle ran it.
    int sinkRate() override { return m_graphRate.load(); }
    // [audio] Frames from the next one rendered to the speaker, as the last cycle saw it.
    uint32_t outputLatencyFrames() const override { return m_latencyFrames.load(std::memory_order_relaxed); }

    // [any] The quantum the graph asked for in its last cycle (0 before the first one).
    int lastCycleFrames() const { return m_cycleFrames.load(std::memory_order_relaxed); }

    // What a test puts into the data thread's cycle, just before the render: the graph's clock there (ticks at
    // graphRate) beside the mixer, and a cycle to hold up as a loaded machine does. The program sets none.
    class CycleWatch {
    public:
        virtual ~CycleWatch() = default;
        // [audio]
        virtual void cycle(uint64_t ticks, int graphRate, const VoiceMixer& mixer) noexcept = 0;
    };
    // [any] Set before start() and kept until after stop(), or null.
    void setCycleWatch(CycleWatch* watch) { m_watch.store(watch); }

private:
    PipeWireOutput(int rate, int period);
    bool connect(const std::atomic<bool>* cancel, std::string& error);
    // Thread loop, under its lock.
    void setActive(bool active);

    // Data thread: what counts as an underrun, in one place. Returns the frames, at the stream's rate, of the cycles
    // that the graph played without this stream since its last one, for the mixer to skip.
    int64_t noteCycle(uint64_t ticks, uint32_t frames, bool gotBuffer);

    int m_rate;
    std::atomic<int> m_period;
    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    spa_source* m_wakeEvent = nullptr;  // wake() signals it; the thread loop activates the stream
    // The C callbacks and their hooks; a member class, so that they reach the members.
    struct Listeners;
    std::unique_ptr<Listeners> m_listeners;
    int m_syncSeq = -1;     // thread loop: the roundtrip at open
    bool m_synced = false;  // thread loop
    int m_defaultRate = 0;  // thread loop: the daemon's default.clock.rate
    bool m_sinkSeen = false;  // thread loop, at open: the daemon has an audio sink
    std::string m_daemon;   // the daemon's name, for describe()

    std::atomic<VoiceMixer*> m_mixer{nullptr};
    std::atomic<CycleWatch*> m_watch{nullptr};
    std::atomic<bool> m_rendering{false};  // the data thread is between loading m_mixer and its last use
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_fresh{true};  // the next cycle starts a new run: its jump in the clock is no underrun
    std::atomic<uint64_t> m_underruns{0};
    std::atomic<int> m_graphRate{0};
    std::atomic<int> m_cycleFrames{0};
    std::atomic<uint32_t> m_latencyFrames{0};
    // Data thread only.
    uint64_t m_lastTicks = 0;
    uint32_t m_lastFrames = 0;
    bool m_raised = false;
};

}  // namespace pad
