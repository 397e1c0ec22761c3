// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/pulse_output.h"

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <thread>

#include "platform/audio/voice_mixer.h"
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

std::unique_ptr<PulseOutput> PulseOutput::open(int rate, int period, const std::string& sink,
                                               const std::atomic<bool>* cancel, std::string& error,
                                               bool& serverAnswered)
{
    std::unique_ptr<PulseOutput> output(new PulseOutput(rate, period));
    serverAnswered = false;
    if (!output->connect(sink, cancel, error, serverAnswered))
        return nullptr;
    return output;
}

namespace {

// The buffer asked of the server for a period: a period and a half in the server's buffer, asked for half a period
// at a time. With one period (as SDL asks) 18 voices dropped out 6 times a minute on a busy machine at 256 frames;
// with these numbers none did in a minute under a full load of 16 busy threads on 15 cores.
pa_buffer_attr bufferFor(int period)
{
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(static_cast<std::size_t>(period) * 3 / 2 * FrameBytes);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(static_cast<std::size_t>(period) / 2 * FrameBytes);
    attr.fragsize = static_cast<uint32_t>(-1);
    return attr;
}

// What the server says of its default sink and of the sink a stream plays on; filled on the mainloop's thread.
struct SinkQuery {
    std::string defaultSink;
    uint32_t rate = 0;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* query)
{
    if (info && info->default_sink_name)
        static_cast<SinkQuery*>(query)->defaultSink = info->default_sink_name;
}

void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* query)
{
    if (eol == 0 && info)
        static_cast<SinkQuery*>(query)->rate = info->sample_spec.rate;
}

}  // namespace

bool PulseOutput::connect(const std::string& sink, const std::atomic<bool>* cancel, std::string& error,
                          bool& serverAnswered)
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

    // A server that accepts the connection but never answers must not hold the program up, nor its end (cancel).
    // Called with the lock.
    const auto deadline = std::chrono::steady_clock::now() + ConnectTimeout;
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    const auto waitWhile = [&](auto pending) {
        while (pending() && std::chrono::steady_clock::now() < deadline && !cancelled()) {
            pa_threaded_mainloop_unlock(m_loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pa_threaded_mainloop_lock(m_loop);
        }
    };
    // An answer that has not come by the deadline must not reach the query later, when it is gone.
    const auto finish = [&](pa_operation* op) {
        if (!op)
            return;
        waitWhile([op] { return pa_operation_get_state(op) == PA_OPERATION_RUNNING; });
        if (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
            pa_operation_cancel(op);
        pa_operation_unref(op);
    };
    LoopLock lock(m_loop);
    waitWhile([&] {
        const pa_context_state_t now = pa_context_get_state(m_context);
        return now != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(now);
    });
    const pa_context_state_t state = pa_context_get_state(m_context);
    if (state != PA_CONTEXT_READY) {
        error = cancelled() ? "the program ends"
                : state == PA_CONTEXT_CONNECTING || state == PA_CONTEXT_AUTHORIZING || state == PA_CONTEXT_SETTING_NAME
                    ? "the sound server did not answer"
                    : pa_strerror(pa_context_errno(m_context));
        return false;
    }
    serverAnswered = true;
    if (const char* server = pa_context_get_server(m_context))
        m_server = server;

    // The sink's own rate: a stream at any other rate would be converted by the server.
    if (m_rate == 0) {
        SinkQuery query;
        query.defaultSink = sink;
        if (sink.empty())
            finish(pa_context_get_server_info(m_context, &onServerInfo, &query));
        if (!query.defaultSink.empty())
            finish(pa_context_get_sink_info_by_name(m_context, query.defaultSink.c_str(), &onSinkInfo, &query));
        if (query.rate == 0) {
            error = cancelled() ? "the program ends" : "the sound server names no default output";
            return false;
        }
        m_rate = static_cast<int>(query.rate);
    }

    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(m_rate), 2};
    m_stream = pa_stream_new(m_context, "Pads", &spec, nullptr);
    if (!m_stream) {
        error = pa_strerror(pa_context_errno(m_context));
        return false;
    }
    pa_stream_set_state_callback(m_stream, &PulseOutput::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulseOutput::onWrite, this);
    pa_stream_set_underflow_callback(m_stream, &PulseOutput::onUnderflow, this);
    pa_stream_set_moved_callback(m_stream, &PulseOutput::onMoved, this);
    const pa_buffer_attr attr = bufferFor(m_period.load());
    // Corked until start(): nothing is asked of the mixer before it is there.
    // Timing updates keep the stream's latency known, so that the beat clock's boundaries fall on time when heard.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED |
                                                      PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
    m_corked = true;
    if (pa_stream_connect_playback(m_stream, sink.empty() ? nullptr : sink.c_str(), &attr, flags, nullptr, nullptr) <
        0) {
        error = pa_strerror(pa_context_errno(m_context));
        return false;
    }
    waitWhile([&] { return pa_stream_get_state(m_stream) == PA_STREAM_CREATING; });
    if (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        error = cancelled() ? "the program ends" : "the sound server refused the stream";
        return false;
    }
    // The rate of the sink the stream landed on: the stream's own when it was asked for, another when the mix keeps
    // an older rate (the server converts then, and the supervisor follows the sink once nothing plays).
    SinkQuery landed;
    finish(pa_context_get_sink_info_by_index(m_context, pa_stream_get_device_index(m_stream), &onSinkInfo, &landed));
    m_sinkRate = landed.rate != 0 ? static_cast<int>(landed.rate) : m_rate;
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        error = "no event descriptor for waking the stream";
        return false;
    }
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    m_wakeEvent = api->io_new(
        api, m_wakeFd, PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
            static_cast<PulseOutput*>(self)->onWakeEvent(fd);
        },
        this);
    // A sink whose rate changes (PipeWire switches its graph's rate) is heard of through the server's events.
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context*, pa_subscription_event_type_t facility, uint32_t index, void* self) {
            static_cast<PulseOutput*>(self)->onSinkEvent(static_cast<int>(facility), index);
        },
        this);
    if (pa_operation* op = pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr))
        pa_operation_unref(op);
    return true;
}

PulseOutput::~PulseOutput()
{
    stop();
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_wakeEvent)
        pa_threaded_mainloop_get_api(m_loop)->io_free(m_wakeEvent);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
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
    return "pulseaudio output (" + m_server + "), " + std::to_string(m_rate) + " Hz, " +
           std::to_string(m_period.load()) + " frames a period";
}

std::string PulseOutput::sinkName()
{
    if (!m_loop || !m_stream || m_lost.load())
        return {};
    LoopLock lock(m_loop);
    const char* name = pa_stream_get_device_name(m_stream);
    return name ? name : "";
}

bool PulseOutput::setPeriod(int frames)
{
    if (!m_loop || !m_stream || m_lost.load())
        return false;
    LoopLock lock(m_loop);
    const pa_buffer_attr attr = bufferFor(frames);
    // Taken by the server while the stream plays on: no gap, no new stream.
    pa_operation* op = pa_stream_set_buffer_attr(m_stream, &attr, nullptr, nullptr);
    if (!op)
        return false;
    pa_operation_unref(op);
    m_period = frames;
    return true;
}

void PulseOutput::start(VoiceMixer& mixer)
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

// Not the audio thread: takes libpulse's lock for a moment (the supervisor does, never the UI thread).
void PulseOutput::rest()
{
    if (!m_loop || !m_stream || m_lost.load())
        return;
    LoopLock lock(m_loop);
    if (m_corked.load())
        return;
    // Resting drops what the server still holds, so that a wake starts on fresh frames, not on old silence.
    if (pa_operation* op = pa_stream_flush(m_stream, nullptr, nullptr))
        pa_operation_unref(op);
    if (pa_operation* op = pa_stream_cork(m_stream, 1, nullptr, nullptr))
        pa_operation_unref(op);
    m_corked = true;
}

// Any thread, without a lock: one write to the event descriptor that the mainloop watches.
void PulseOutput::wake()
{
    if (m_wakeFd < 0 || !m_corked.load())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

// The mainloop's thread, under its lock: uncorks once the mixer is there.
void PulseOutput::onWakeEvent(int fd)
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
    if (!m_corked.load() || !m_mixer.load() || m_lost.load())
        return;
    if (pa_operation* op = pa_stream_cork(m_stream, 0, nullptr, nullptr))
        pa_operation_unref(op);
    m_corked = false;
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

// The mainloop's thread. A change of our sink (the events do not say what changed) or a move of the stream to
// another sink: only marked here, so that the audio thread sends nothing; the supervisor asks.
void PulseOutput::onSinkEvent(int facility, uint32_t index)
{
    const int type = facility & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (m_stream && type == PA_SUBSCRIPTION_EVENT_CHANGE && index == pa_stream_get_device_index(m_stream))
        m_sinkDirty = true;
}

void PulseOutput::onMoved(pa_stream*, void* self)
{
    static_cast<PulseOutput*>(self)->m_sinkDirty = true;
}

int PulseOutput::sinkRate()
{
    if (!m_sinkDirty.exchange(false) || !m_loop || !m_stream || m_lost.load())
        return m_sinkRate.load();
    LoopLock lock(m_loop);
    SinkQuery query;
    if (pa_operation* op = pa_context_get_sink_info_by_index(m_context, pa_stream_get_device_index(m_stream),
                                                             &onSinkInfo, &query)) {
        // A server that hangs is asked again later rather than waited for.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING && std::chrono::steady_clock::now() < deadline) {
            pa_threaded_mainloop_unlock(m_loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pa_threaded_mainloop_lock(m_loop);
        }
        if (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
            pa_operation_cancel(op);
        pa_operation_unref(op);
    }
    if (query.rate != 0)
        m_sinkRate = static_cast<int>(query.rate);
    else
        m_sinkDirty = true;
    return m_sinkRate.load();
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
    VoiceMixer* mixer = output->m_mixer.load();
    // Called with the loop's lock held, as every callback is: reads the stream's own timing, asks the server nothing.
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream, &latency, &negative) == 0 && !negative)
        output->m_latencyFrames.store(static_cast<uint32_t>(latency * static_cast<uint64_t>(output->m_rate) / 1000000),
                                      std::memory_order_relaxed);
    while (bytes >= FrameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        // The server's own memory block: no allocation of ours, no copy.
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data || size < FrameBytes)
            return;
        const int frames = static_cast<int>(size / FrameBytes);
        auto* out = static_cast<float*>(data);
        if (mixer)
            mixer->render(out, frames, output->m_latencyFrames.load(std::memory_order_relaxed));
        else
            std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
        pa_stream_write(stream, data, static_cast<std::size_t>(frames) * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= static_cast<std::size_t>(frames) * FrameBytes;
    }
}

}  // namespace pad
