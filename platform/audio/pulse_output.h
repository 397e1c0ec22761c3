// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output through a PulseAudio-compatible sound server (PulseAudio, or PipeWire's pulse server) without SDL in
// between: the same small buffer, and a stream that can rest. While nothing plays the stream is corked, so the
// program costs no processor time at all; a start uncorks it at once.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_io_event;
struct pa_mainloop_api;

namespace pad {

class PulseOutput : public AudioDevice {
public:
    // [UI, supervisor] Every member but the [any] ones below; libpulse's thread renders, and stop() returns after
    // its last render.
    // On the named sink, or the default one when sink is empty. rate 0: that sink's own rate, asked of the server,
    // so that the server converts nothing. Null, with the reason, when no server answers within a short time or when
    // `cancel` turns true meanwhile, or when one answers but gives no stream (no sink, say): then serverAnswered is
    // true.
    static std::unique_ptr<PulseOutput> open(int rate, int period, const std::string& sink,
                                             const std::atomic<bool>* cancel, std::string& error, bool& serverAnswered);
    ~PulseOutput() override;

    // [any]
    int sampleRate() const override { return m_rate; }
    int periodFrames() const override { return m_period.load(); }
    void start(VoiceMixer& mixer) override;
    void stop() override;
    std::string describe() const override;
    bool lost() const override { return m_lost.load(); }  // [any]
    void rest() override;
    void wake() override;
    uint64_t underruns() const override { return m_underruns.load(); }  // [any]
    uint32_t outputLatencyFrames() const override { return m_latencyFrames.load(std::memory_order_relaxed); }
    bool setPeriod(int frames) override;
    int sinkRate() override;
    std::string sinkName() override;

private:
    PulseOutput(int rate, int period) : m_rate(rate), m_period(period) {}
    bool connect(const std::string& sink, const std::atomic<bool>* cancel, std::string& error, bool& serverAnswered);

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onUnderflow(pa_stream* stream, void* self);
    static void onMoved(pa_stream* stream, void* self);
    void onSinkEvent(int facility, uint32_t index);
    void onWakeEvent(int fd);

    int m_rate;
    std::atomic<int> m_period;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // wake() only writes here; the mainloop's thread uncorks. So the UI thread never waits for libpulse's lock,
    // which the audio callback holds while it mixes.
    int m_wakeFd = -1;
    pa_io_event* m_wakeEvent = nullptr;
    std::atomic<VoiceMixer*> m_mixer{nullptr};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_corked{false};
    std::atomic<uint64_t> m_underruns{0};
    std::atomic<uint32_t> m_latencyFrames{0};  // what the server holds ahead of the next write, at the last one
    std::atomic<int> m_sinkRate{0};            // of the sink the stream plays on, as last asked
    std::atomic<bool> m_sinkDirty{false};      // the server said the sink changed, or the stream moved: ask again
    bool m_raised = false;                     // audio thread only
    std::string m_server;
};

}  // namespace pad
