// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/pipewire_output.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/audio/realtime_thread.h"
#include "platform/audio/voice_mixer.h"

namespace pad {

namespace {

// A daemon that answers does so in a few milliseconds; one that takes longer is treated as not there, so that the
// program goes on to the next output rather than waiting.
constexpr auto DaemonAnswerTimeout = std::chrono::milliseconds(1500);
constexpr uint32_t StereoFloatBytes = 2 * sizeof(float);
// The graph's rate when the daemon does not say: PipeWire's own default.
constexpr int DefaultGraphRate = 48000;

// Holds the thread loop's lock for a scope; every call into libpipewire from outside that loop's thread needs it.
class ThreadLoopLock {
public:
    explicit ThreadLoopLock(pw_thread_loop* loop) : m_loop(loop) { pw_thread_loop_lock(m_loop); }
    ~ThreadLoopLock() { pw_thread_loop_unlock(m_loop); }
    ThreadLoopLock(const ThreadLoopLock&) = delete;
    ThreadLoopLock& operator=(const ThreadLoopLock&) = delete;

private:
    pw_thread_loop* m_loop;
};

std::string latencyFor(int period, int rate)
{
    return std::to_string(period) + "/" + std::to_string(rate);
}

// The cycle's start as the graph's driver gives it, on CLOCK_MONOTONIC, which is the steady clock on Linux: every
// node of the graph reads the same one, however late its thread was woken. 0 when the stream has no time yet.
RenderStart cycleStart(int64_t nanoseconds)
{
    if (nanoseconds <= 0)
        return RenderStart{};
    return RenderStart(std::chrono::duration_cast<RenderStart::duration>(std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace

// The callbacks libpipewire calls, and the hooks that hold them; the tables must live as long as the hooks.
struct PipeWireOutput::Listeners {
    spa_hook coreHook{};
    spa_hook streamHook{};
    spa_hook registryHook{};
    pw_core_events coreEvents{};
    pw_stream_events streamEvents{};
    pw_registry_events registryEvents{};

    explicit Listeners()
    {
        coreEvents.version = PW_VERSION_CORE_EVENTS;
        coreEvents.info = &Listeners::info;
        coreEvents.done = &Listeners::done;
        coreEvents.error = &Listeners::error;
        streamEvents.version = PW_VERSION_STREAM_EVENTS;
        streamEvents.state_changed = &Listeners::state;
        streamEvents.process = &Listeners::process;
        registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
        registryEvents.global = &Listeners::global;
    }

    // The thread loop, at open: the daemon's objects as they are announced, before the roundtrip's done.
    static void global(void* data, uint32_t, uint32_t, const char* type, uint32_t, const spa_dict* props)
    {
        auto* self = static_cast<PipeWireOutput*>(data);
        const char* mediaClass = props ? spa_dict_lookup(props, PW_KEY_MEDIA_CLASS) : nullptr;
        // A card in its pro-audio profile may be one duplex node.
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0 && mediaClass &&
            (std::strcmp(mediaClass, "Audio/Sink") == 0 || std::strcmp(mediaClass, "Audio/Duplex") == 0))
            self->m_sinkSeen = true;
    }

    // The thread loop.
    static void info(void* data, const pw_core_info* info)
    {
        auto* self = static_cast<PipeWireOutput*>(data);
        if (info->name)
            self->m_daemon = info->name;
        if (const char* rate = info->props ? spa_dict_lookup(info->props, "default.clock.rate") : nullptr)
            self->m_defaultRate = std::atoi(rate);
    }
    static void done(void* data, uint32_t id, int seq)
    {
        auto* self = static_cast<PipeWireOutput*>(data);
        if (id == PW_ID_CORE && seq == self->m_syncSeq) {
            self->m_synced = true;
            pw_thread_loop_signal(self->m_loop, false);
        }
    }
    // The daemon went away (EPIPE) or refused the connection: the supervisor swaps to the silent clock.
    static void error(void* data, uint32_t id, int, int, const char*)
    {
        auto* self = static_cast<PipeWireOutput*>(data);
        if (id == PW_ID_CORE) {
            self->m_lost = true;
            pw_thread_loop_signal(self->m_loop, false);
        }
    }
    static void state(void* data, pw_stream_state, pw_stream_state state, const char*)
    {
        auto* self = static_cast<PipeWireOutput*>(data);
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED)
            self->m_lost = true;
        pw_thread_loop_signal(self->m_loop, false);
    }

    // The audio thread: PipeWire's data thread, once per graph cycle while the stream is active.
    static void process(void* data)
    {
        auto* self = static_cast<PipeWireOutput*>(data);
        raiseToRealtimeOnce(self->m_raised);
        pw_time time{};
        pw_stream_get_time_n(self->m_stream, &time, sizeof time);
        pw_buffer* buffer = pw_stream_dequeue_buffer(self->m_stream);
        spa_data* out = buffer ? &buffer->buffer->datas[0] : nullptr;
        if (!out || !out->data) {
            if (buffer)
                pw_stream_queue_buffer(self->m_stream, buffer);
            self->noteCycle(time.ticks, 0, false);
            return;
        }
        // The graph's quantum for this cycle, whatever it changed to; never more than the buffer holds.
        uint64_t frames = out->maxsize / StereoFloatBytes;
        const uint64_t asked = buffer->requested != 0 ? buffer->requested : static_cast<uint64_t>(self->m_period);
        frames = std::min(frames, asked);
        auto* samples = static_cast<float*>(out->data);
        const int64_t missed = self->noteCycle(time.ticks, static_cast<uint32_t>(frames), true);
        const RenderStart startedAt = cycleStart(time.now);
        // Marked before the mixer is read, so that stop() either sees the mark or this sees no mixer.
        self->m_rendering.store(true);
        if (VoiceMixer* mixer = self->m_mixer.load()) {
            // The graph played on without this node: the mix goes on from where the graph stands.
            if (missed > 0)
                mixer->skip(missed);
            if (CycleWatch* watch = self->m_watch.load())
                watch->cycle(time.ticks, time.rate.num == 1 ? static_cast<int>(time.rate.denom) : 0, *mixer);
            // The last cycle's delay: a start on the beat is placed where it will be heard.
            mixer->render(samples, static_cast<int>(frames), self->m_latencyFrames.load(std::memory_order_relaxed),
                          startedAt);
        } else {
            std::memset(samples, 0, frames * StereoFloatBytes);
        }
        self->m_rendering.store(false);
        out->chunk->offset = 0;
        out->chunk->stride = StereoFloatBytes;
        out->chunk->size = static_cast<uint32_t>(frames * StereoFloatBytes);
        pw_stream_queue_buffer(self->m_stream, buffer);

        self->m_cycleFrames.store(static_cast<int>(frames), std::memory_order_relaxed);
        if (time.rate.num == 1 && time.rate.denom > 0) {
            self->m_graphRate.store(static_cast<int>(time.rate.denom), std::memory_order_relaxed);
            const int64_t delay = std::max<int64_t>(0, time.delay) * self->m_rate / time.rate.denom;
            self->m_latencyFrames.store(static_cast<uint32_t>(delay + static_cast<int64_t>(time.buffered)),
                                        std::memory_order_relaxed);
        }
    }
};

PipeWireOutput::PipeWireOutput(int rate, int period) : m_rate(rate), m_period(period) {}

std::unique_ptr<PipeWireOutput> PipeWireOutput::open(int rate, int period, const std::atomic<bool>* cancel,
                                                     std::string& error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
    std::unique_ptr<PipeWireOutput> output(new PipeWireOutput(rate, period));
    if (!output->connect(cancel, error))
        return nullptr;
    return output;
}

bool PipeWireOutput::connect(const std::atomic<bool>* cancel, std::string& error)
{
    m_listeners = std::make_unique<Listeners>();
    m_loop = pw_thread_loop_new("pad-pipewire", nullptr);
    if (!m_loop) {
        error = "no PipeWire thread loop";
        return false;
    }
    m_context = pw_context_new(pw_thread_loop_get_loop(m_loop),
                               pw_properties_new(PW_KEY_APP_NAME, "Pad Sampler", PW_KEY_APP_ICON_NAME, "padsampler",
                                                 nullptr),
                               0);
    if (!m_context) {
        error = "no PipeWire context";
        return false;
    }
    if (pw_thread_loop_start(m_loop) < 0) {
        error = "the PipeWire thread loop did not start";
        return false;
    }
    ThreadLoopLock lock(m_loop);
    // Only a daemon that already runs: libpipewire never starts one, and a missing socket fails at once.
    m_core = pw_context_connect(m_context, nullptr, 0);
    if (!m_core) {
        error = std::string("no PipeWire daemon (") + std::strerror(errno) + ")";
        return false;
    }
    pw_core_add_listener(m_core, &m_listeners->coreHook, &m_listeners->coreEvents, this);
    // Its objects, for one look at its sinks: a daemon that runs for screen sharing while PulseAudio plays the sound
    // has none, and a node there would play to nothing.
    pw_registry* registry = pw_core_get_registry(m_core, PW_VERSION_REGISTRY, 0);
    if (registry)
        pw_registry_add_listener(registry, &m_listeners->registryHook, &m_listeners->registryEvents, this);

    const auto deadline = std::chrono::steady_clock::now() + DaemonAnswerTimeout;
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    // Called with the lock, which the wait gives up meanwhile; the callbacks signal, the short timeout covers cancel.
    const auto waitWhile = [&](auto pending) {
        while (pending() && !m_lost.load() && std::chrono::steady_clock::now() < deadline && !cancelled()) {
            timespec until{};
            pw_thread_loop_get_time(m_loop, &until, 20 * SPA_NSEC_PER_MSEC);
            pw_thread_loop_timed_wait_full(m_loop, &until);
        }
    };
    // One roundtrip: the daemon answers, and its core info (the graph's default rate) has come.
    m_syncSeq = pw_core_sync(m_core, PW_ID_CORE, 0);
    waitWhile([this] { return !m_synced; });
    if (registry) {
        spa_hook_remove(&m_listeners->registryHook);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
    }
    if (!m_synced) {
        error = cancelled() ? "the program ends" : "the PipeWire daemon did not answer";
        return false;
    }
    if (!m_sinkSeen) {
        error = "the PipeWire daemon has no audio sink";
        return false;
    }
    if (m_rate == 0)
        m_rate = m_defaultRate > 0 ? m_defaultRate : DefaultGraphRate;

    // What desktops show of the stream (volume controls, patchbays). The role is the pulse stream's, "Music":
    // volume controls and the session manager's role policies know it, and the stream is heard as music is.
    pw_properties* props = pw_properties_new(
        PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE, "Music", PW_KEY_MEDIA_NAME,
        "Pads", PW_KEY_APP_NAME, "Pad Sampler", PW_KEY_APP_ICON_NAME, "padsampler", PW_KEY_NODE_NAME, "padsampler",
        PW_KEY_NODE_DESCRIPTION, "Pad Sampler", nullptr);
    // The program's period as the graph's quantum, at the stream's rate.
    pw_properties_set(props, PW_KEY_NODE_LATENCY, latencyFor(m_period.load(), m_rate).c_str());
    m_stream = pw_stream_new(m_core, "Pads", props);
    if (!m_stream) {
        error = "PipeWire gave no stream";
        return false;
    }
    pw_stream_add_listener(m_stream, &m_listeners->streamHook, &m_listeners->streamEvents, this);

    // Float stereo at the graph's rate, as the mixer renders it: PipeWire converts no rate.
    uint8_t podSpace[512];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, podSpace, sizeof podSpace);
    spa_audio_info_raw format{};
    format.format = SPA_AUDIO_FORMAT_F32;
    format.rate = static_cast<uint32_t>(m_rate);
    format.channels = 2;
    format.position[0] = SPA_AUDIO_CHANNEL_FL;
    format.position[1] = SPA_AUDIO_CHANNEL_FR;
    const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &format)};
    // Inactive until start(): nothing is asked of the mixer before it is there.
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                    PW_STREAM_FLAG_RT_PROCESS | PW_STREAM_FLAG_INACTIVE);
    if (pw_stream_connect(m_stream, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0) {
        error = "PipeWire refused the stream";
        return false;
    }
    waitWhile([this] { return pw_stream_get_state(m_stream, nullptr) == PW_STREAM_STATE_CONNECTING; });
    const pw_stream_state state = pw_stream_get_state(m_stream, nullptr);
    if (m_lost.load() || (state != PW_STREAM_STATE_PAUSED && state != PW_STREAM_STATE_STREAMING)) {
        error = cancelled() ? "the program ends" : "PipeWire did not take the stream";
        return false;
    }
    m_wakeEvent = pw_loop_add_event(
        pw_thread_loop_get_loop(m_loop),
        [](void* self, uint64_t) {
            auto* output = static_cast<PipeWireOutput*>(self);
            if (output->m_mixer.load() && !output->m_lost.load())
                output->setActive(true);
        },
        this);
    if (!m_wakeEvent) {
        error = "no event for waking the stream";
        return false;
    }
    return true;
}

PipeWireOutput::~PipeWireOutput()
{
    stop();
    if (!m_loop)
        return;
    // With the loop's thread gone nothing else calls into these; the data thread is left by the stream's destroy.
    pw_thread_loop_stop(m_loop);
    if (m_stream)
        pw_stream_destroy(m_stream);
    if (m_wakeEvent)
        pw_loop_destroy_source(pw_thread_loop_get_loop(m_loop), m_wakeEvent);
    if (m_core)
        pw_core_disconnect(m_core);
    if (m_context)
        pw_context_destroy(m_context);
    pw_thread_loop_destroy(m_loop);
}

std::string PipeWireOutput::describe() const
{
    return "pipewire output (" + m_daemon + "), " + std::to_string(m_rate) + " Hz, " +
           std::to_string(m_period.load()) + " frames a period";
}

void PipeWireOutput::setActive(bool active)
{
    if (m_active.load() == active)
        return;
    if (active)
        m_fresh = true;
    pw_stream_set_active(m_stream, active);
    m_active = active;
}

void PipeWireOutput::start(VoiceMixer& mixer)
{
    m_mixer = &mixer;
    wake();
}

void PipeWireOutput::stop()
{
    m_mixer = nullptr;
    // A render that began before the mixer was taken away ends within one cycle.
    while (m_rendering.load())
        std::this_thread::yield();
    if (!m_loop || !m_stream || m_lost.load())
        return;
    ThreadLoopLock lock(m_loop);
    setActive(false);
}

void PipeWireOutput::rest()
{
    if (!m_loop || !m_stream || m_lost.load())
        return;
    ThreadLoopLock lock(m_loop);
    setActive(false);
}

void PipeWireOutput::wake()
{
    if (m_wakeEvent && !m_active.load())
        pw_loop_signal_event(pw_thread_loop_get_loop(m_loop), m_wakeEvent);
}

bool PipeWireOutput::setPeriod(int frames)
{
    if (!m_loop || !m_stream || m_lost.load())
        return false;
    ThreadLoopLock lock(m_loop);
    // The graph takes the new latency while the stream plays on: no gap, no new stream.
    const std::string latency = latencyFor(frames, m_rate);
    spa_dict_item item{PW_KEY_NODE_LATENCY, latency.c_str()};
    spa_dict dict{0, 1, &item};
    if (pw_stream_update_properties(m_stream, &dict) < 0)
        return false;
    m_period = frames;
    return true;
}

// The data thread. A cycle without a buffer gave the graph nothing; a clock that moved on by more than the last
// cycle's frames (at the graph's rate) went through cycles that never reached this stream, as when the process was
// held up. The first cycle of a run (a new stream, or one woken from rest) has nothing to compare with.
int64_t PipeWireOutput::noteCycle(uint64_t ticks, uint32_t frames, bool gotBuffer)
{
    if (m_fresh.exchange(false)) {
        m_lastTicks = ticks;
        m_lastFrames = frames;
        return 0;
    }
    if (!gotBuffer) {
        m_underruns.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    const int graphRate = m_graphRate.load(std::memory_order_relaxed);
    const uint64_t expected =
        graphRate > 0 ? static_cast<uint64_t>(m_lastFrames) * static_cast<uint64_t>(graphRate) / m_rate : m_lastFrames;
    int64_t missed = 0;
    if (expected > 0 && ticks > m_lastTicks + expected + expected / 2) {
        m_underruns.fetch_add(1, std::memory_order_relaxed);
        // A second or more is not a missed cycle but a graph that stopped or whose clock was reset.
        const uint64_t gap = ticks - m_lastTicks - expected;
        if (graphRate > 0 && gap < static_cast<uint64_t>(graphRate))
            missed = static_cast<int64_t>(gap * static_cast<uint64_t>(m_rate) / static_cast<uint64_t>(graphRate));
    }
    m_lastTicks = ticks;
    m_lastFrames = frames;
    return missed;
}

}  // namespace pad
