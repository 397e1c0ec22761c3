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

namespace pad {

class PulseOutput : public AudioDevice {
public:
    // [UI, supervisor] Every member but the [any] ones below; libpulse's thread renders, and stop() returns after
    // its last render.
    // Null, with the reason, when no server answers within a short time, or when one answers but gives no stream
    // (no sink, say): then serverAnswered is true.
    static std::unique_ptr<PulseOutput> open(int rate, int period, std::string& error, bool& serverAnswered);
    ~PulseOutput() override;

    // [any]
    int sampleRate() const override { return m_rate; }
    int periodFrames() const override { return m_period; }
    void start(Mixer& mixer) override;
    void stop() override;
    std::string describe() const override;
    bool lost() const override { return m_lost.load(); }  // [any]
    void rest() override;
    void wake() override;
    uint64_t underruns() const override { return m_underruns.load(); }  // [any]

private:
    PulseOutput(int rate, int period) : m_rate(rate), m_period(period) {}
    bool connect(std::string& error, bool& serverAnswered);
    void setCorked(bool corked);
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onUnderflow(pa_stream* stream, void* self);

    int m_rate;
    int m_period;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::atomic<Mixer*> m_mixer{nullptr};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_corked{false};
    std::atomic<uint64_t> m_underruns{0};
    bool m_raised = false;  // audio thread only
    std::string m_server;
};

}  // namespace pad
