#include "platform/audio/pulse_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

#include <chrono>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/audio/realtime_thread.h"

namespace pad {

namespace {

constexpr auto ConnectTimeout = std::chrono::seconds(2);
constexpr std::size_t FrameBytes = 2 * sizeof(float);

// Holds the mainloop's lock for a scope; every call into libpulse from outside its own thread needs it.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

}  // namespace

std::unique_ptr<PulseOutput> PulseOutput::open(int rate, int period, std::string& error, bool& serverAnswered)
{
    std::unique_ptr<PulseOutput> output(new PulseOutput(rate, period));
    serverAnswered = false;
    if (!output->connect(error, serverAnswered))
        return nullptr;
    return output;
}

bool PulseOutput::connect(std::string& error, bool& serverAnswered)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) {
        error = "no mainloop";
        return false;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Pad Sampler");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Pad Sampler", props);
    pa_proplist_free(props);
    pa_context_set_state_callback(m_context, &PulseOutput::onContextState, this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error = pa_strerror(pa_context_errno(m_context));
        return false;
    }
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        error = "the mainloop did not start";
        return false;
    }

    // A server that accepts the connection but never answers must not hold the program up. Called with the lock.
    const auto deadline = std::chrono::steady_clock::now() + ConnectTimeout;
    const auto waitWhile = [&](auto pending) {
        while (pending() && std::chrono::steady_clock::now() < deadline) {
            pa_threaded_mainloop_unlock(m_loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pa_threaded_mainloop_lock(m_loop);
        }
    };
    pa_threaded_mainloop_lock(m_loop);
    waitWhile([&] {
        const pa_context_state_t now = pa_context_get_state(m_context);
        return now != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(now);
    });
    const pa_context_state_t state = pa_context_get_state(m_context);
    if (state != PA_CONTEXT_READY) {
        error = state == PA_CONTEXT_CONNECTING || state == PA_CONTEXT_AUTHORIZING || state == PA_CONTEXT_SETTING_NAME
                    ? "the sound server did not answer"
                    : pa_strerror(pa_context_errno(m_context));
        pa_threaded_mainloop_unlock(m_loop);
        return false;
    }
    serverAnswered = true;
    if (const char* server = pa_context_get_server(m_context))
        m_server = server;

    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(m_rate), 2};
    m_stream = pa_stream_new(m_context, "Pads", &spec, nullptr);
    if (!m_stream) {
        error = pa_strerror(pa_context_errno(m_context));
        pa_threaded_mainloop_unlock(m_loop);
        return false;
    }
    pa_stream_set_state_callback(m_stream, &PulseOutput::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulseOutput::onWrite, this);
    pa_stream_set_underflow_callback(m_stream, &PulseOutput::onUnderflow, this);
    // A period and a half in the server's buffer, asked for half a period at a time. With one period (as SDL asks)
    // 18 voices dropped out 6 times a minute on a busy machine; with these numbers none did in a minute under a full
    // load of 16 busy threads on 15 cores, and a put reaches the sink's monitor at a median of 6-7 ms.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(static_cast<std::size_t>(m_period) * 3 / 2 * FrameBytes);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(static_cast<std::size_t>(m_period) / 2 * FrameBytes);
    attr.fragsize = static_cast<uint32_t>(-1);
    // Corked until start(): nothing is asked of the mixer before it is there.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    m_corked = true;
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        error = pa_strerror(pa_context_errno(m_context));
        pa_threaded_mainloop_unlock(m_loop);
        return false;
    }
    waitWhile([&] { return pa_stream_get_state(m_stream) == PA_STREAM_CREATING; });
    const pa_stream_state_t streamState = pa_stream_get_state(m_stream);
    pa_threaded_mainloop_unlock(m_loop);
    if (streamState != PA_STREAM_READY) {
        error = "the sound server refused the stream";
        return false;
    }
    return true;
}

PulseOutput::~PulseOutput()
{
    stop();
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_stream)
        pa_stream_unref(m_stream);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

std::string PulseOutput::describe() const
{
    return "pulseaudio output (" + m_server + "), " + std::to_string(m_rate) + " Hz, " + std::to_string(m_period) +
           " frames a period";
}

void PulseOutput::start(Mixer& mixer)
{
    m_mixer = &mixer;
    wake();
}

void PulseOutput::stop()
{
    if (!m_loop || !m_stream)
        return;
    // After this no write callback runs: it runs on the mainloop's thread, under the lock taken here.
    LoopLock lock(m_loop);
    m_mixer = nullptr;
    if (!m_corked.load() && !m_lost.load()) {
        pa_operation* op = pa_stream_cork(m_stream, 1, nullptr, nullptr);
        if (op)
            pa_operation_unref(op);
        m_corked = true;
    }
}

void PulseOutput::rest()
{
    setCorked(true);
}

void PulseOutput::wake()
{
    if (m_corked.load())
        setCorked(false);
}

void PulseOutput::setCorked(bool corked)
{
    if (!m_loop || !m_stream || m_lost.load())
        return;
    LoopLock lock(m_loop);
    if (m_corked.load() == corked || (!corked && !m_mixer.load()))
        return;
    // Resting drops what the server still holds, so that a wake starts on fresh frames, not on old silence.
    if (corked) {
        if (pa_operation* op = pa_stream_flush(m_stream, nullptr, nullptr))
            pa_operation_unref(op);
    }
    if (pa_operation* op = pa_stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(op);
    m_corked = corked;
}

void PulseOutput::onContextState(pa_context* context, void* self)
{
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        static_cast<PulseOutput*>(self)->m_lost = true;
}

void PulseOutput::onStreamState(pa_stream* stream, void* self)
{
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        static_cast<PulseOutput*>(self)->m_lost = true;
}

// The server played out everything it had: a dropout that a listener hears.
void PulseOutput::onUnderflow(pa_stream*, void* self)
{
    static_cast<PulseOutput*>(self)->m_underruns.fetch_add(1);
}

// The audio thread: libpulse's mainloop thread asks for the next frames.
void PulseOutput::onWrite(pa_stream* stream, std::size_t bytes, void* self)
{
    auto* output = static_cast<PulseOutput*>(self);
    raiseToRealtimeOnce(output->m_raised);
    Mixer* mixer = output->m_mixer.load();
    while (bytes >= FrameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        // The server's own memory block: no allocation of ours, no copy.
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data || size < FrameBytes)
            return;
        const int frames = static_cast<int>(size / FrameBytes);
        auto* out = static_cast<float*>(data);
        if (mixer)
            mixer->render(out, frames);
        else
            std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
        pa_stream_write(stream, data, static_cast<std::size_t>(frames) * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= static_cast<std::size_t>(frames) * FrameBytes;
    }
}

}  // namespace pad
