// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/load/graph_ear.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

namespace pad::test {

namespace {

using namespace std::chrono_literals;
using EarClock = std::chrono::steady_clock;

// The rate asked for in the stream's format and the denominator of the latency request. The ear's
// process callback replaces it with the rate of the stream's time as cycles arrive.
constexpr int EarGraphRate = 48000;
// Two interleaved 32-bit floats, left then right: 8 bytes, so a chunk of 8192 bytes holds 1024
// frames.
constexpr uint32_t EarFrameBytes = 2 * sizeof(float);

std::int64_t earNowNs()
{
    // On Linux the steady clock is the monotonic clock, which PipeWire also uses for pw_time.now,
    // so these values can be subtracted from stream times directly.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(EarClock::now().time_since_epoch()).count();
}

// Graph ticks (at the time's own rate) as nanoseconds.
std::int64_t earTicksNs(std::int64_t ticks, const pw_time& time)
{
    if (time.rate.denom == 0)
        return 0;
    // Multiplying first keeps the fraction: 1024 ticks at 1/48000 give 21333333 ns. Negative ticks
    // are valid and give a time before the cycle's.
    return ticks * SPA_NSEC_PER_SEC * time.rate.num / time.rate.denom;
}

// latencyFrames 0: no latency asked, so that the node leaves the graph's cycle to the others.
pw_properties* earProperties(const char* category, const char* name, int latencyFrames)
{
    // The caller owns the result until it is handed to GraphEarStream::open, which either gives it
    // to the stream or frees it.
    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, category,
                                             PW_KEY_NODE_NAME, name, PW_KEY_APP_NAME, "trigger latency", nullptr);
    if (latencyFrames > 0)
        pw_properties_setf(props, PW_KEY_NODE_LATENCY, "%d/%d", latencyFrames, EarGraphRate);
    return props;
}

}  // namespace

// One stream of this tool in PipeWire's graph, with a thread loop of its own; the process callback runs on the
// graph's data thread.
class GraphEarStream {
public:
    ~GraphEarStream()
    {
        // Also cleans up after an open() that failed part way, since each handle made so far stays
        // in its member. Without a loop there can be no context, core or stream.
        if (!m_loop)
            return;
        // The loop's thread must end before its objects are destroyed, and the lock must not be
        // held here, or the join would wait for ever. Stream, core and context then go in the
        // reverse order of their making, and the loop they run on goes last.
        pw_thread_loop_stop(m_loop);
        if (m_stream)
            pw_stream_destroy(m_stream);
        if (m_core)
            pw_core_disconnect(m_core);
        if (m_context)
            pw_context_destroy(m_context);
        pw_thread_loop_destroy(m_loop);
    }

    // Blocks until the stream is streaming, for at most 10 seconds. It takes over props whatever
    // the outcome, and on failure leaves the reason in why. PipeWire keeps pointers to the hooks
    // and event tables, so this object must stay at its address afterwards.
    bool open(pw_properties* props, pw_direction direction, void (*process)(void*), void* data, std::string& why)
    {
        static std::once_flag initialised;
        // pw_init is needed before other PipeWire calls; ear and click may both come here, and
        // only the first runs it.
        std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
        m_events.version = PW_VERSION_STREAM_EVENTS;
        // Runs on the loop's thread and wakes the timed wait at the end of open(), which then
        // reads the state again.
        m_events.state_changed = [](void* self, pw_stream_state, pw_stream_state, const char*) {
            pw_thread_loop_signal(static_cast<GraphEarStream*>(self)->m_loop, false);
        };
        m_loop = pw_thread_loop_new("latency-ear", nullptr);
        m_context = m_loop ? pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0) : nullptr;
        if (!m_context || pw_thread_loop_start(m_loop) < 0) {
            // No stream exists yet to own the properties, so they are released here.
            pw_properties_free(props);
            why = "no PipeWire thread loop";
            return false;
        }
        // From here the loop's thread is running, so core and stream may be touched only under its
        // lock. Each return below unlocks first, because the destructor stops the loop.
        pw_thread_loop_lock(m_loop);
        m_core = pw_context_connect(m_context, nullptr, 0);
        m_stream = m_core ? pw_stream_new(m_core, "latency ear", props) : nullptr;
        // pw_stream_new owns the properties once called, even when it fails; they are freed here
        // only when it was not called.
        if (!m_core)
            pw_properties_free(props);
        if (!m_stream) {
            pw_thread_loop_unlock(m_loop);
            why = "no PipeWire daemon for the ear";
            return false;
        }
        // Two hooks: the state wakes this loop's waits, the process callback has its owner's data.
        pw_stream_add_listener(m_stream, &m_hook, &m_events, this);
        m_processEvents.version = PW_VERSION_STREAM_EVENTS;
        m_processEvents.process = process;
        pw_stream_add_listener(m_stream, &m_processHook, &m_processEvents, data);

        uint8_t podSpace[512];
        spa_pod_builder builder{};
        spa_pod_builder_init(&builder, podSpace, sizeof podSpace);
        spa_audio_info_raw format{};
        format.format = SPA_AUDIO_FORMAT_F32;
        format.rate = EarGraphRate;
        format.channels = 2;
        format.position[0] = SPA_AUDIO_CHANNEL_FL;
        format.position[1] = SPA_AUDIO_CHANNEL_FR;
        // The pod is built inside podSpace on the stack, which has to last until pw_stream_connect
        // returns.
        const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &format)};
        // MAP_BUFFERS makes the buffers' memory readable and writable through datas[0].data.
        // RT_PROCESS calls the process callback directly on the data thread, so a callback must
        // not block.
        const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                        PW_STREAM_FLAG_RT_PROCESS);
        if (pw_stream_connect(m_stream, direction, PW_ID_ANY, flags, params, 1) < 0) {
            pw_thread_loop_unlock(m_loop);
            why = "PipeWire refused the ear's stream";
            return false;
        }
        const auto giveUp = EarClock::now() + 10s;
        // The timed wait releases the lock while it sleeps, so the loop's thread can change the
        // state. The 50 ms slices make sure the deadline is looked at even when no signal comes.
        while (pw_stream_get_state(m_stream, nullptr) != PW_STREAM_STATE_STREAMING && EarClock::now() < giveUp) {
            timespec until{};
            pw_thread_loop_get_time(m_loop, &until, 50 * SPA_NSEC_PER_MSEC);
            pw_thread_loop_timed_wait_full(m_loop, &until);
        }
        const bool streaming = pw_stream_get_state(m_stream, nullptr) == PW_STREAM_STATE_STREAMING;
        pw_thread_loop_unlock(m_loop);
        if (!streaming)
            why = "the ear's stream did not start streaming";
        return streaming;
    }

    pw_stream* stream() const { return m_stream; }

private:
    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    spa_hook m_hook{};
    spa_hook m_processHook{};
    pw_stream_events m_events{};
    pw_stream_events m_processEvents{};
};

// What the calling thread and the data thread share, hence the atomics. It lives on the heap, so
// the pointer given to PipeWire as callback data stays valid for the stream's life.
struct GraphEar::Parts {
    // Not atomic, because sent() writes it and heardMs() reads it, and the data thread does not
    // touch it.
    EarClock::time_point sentAt;
    // Starts at 1, meaning not armed, so a loud frame before the first arm() is not recorded as
    // heard.
    std::atomic<std::int64_t> heardAt{1};  // 0 while armed and nothing loud came
    std::atomic<std::int64_t> handledAt{0};
    std::atomic<std::int64_t> lastLoudAt{0};
    std::atomic<int> rate{EarGraphRate};
    std::atomic<int> shortest{1 << 30};
    std::atomic<int> longest{0};
    GraphEarStream stream;  // last: it goes first, and with it the data thread's calls

    // The data thread: each cycle's buffer, searched for its first loud frame; nothing else.
    static void process(void* data)
    {
        auto& self = *static_cast<Parts*>(data);
        pw_stream* stream = self.stream.stream();
        pw_time time{};
        pw_stream_get_time_n(stream, &time, sizeof time);
        // Taken before the search, so handledAt says when this thread got the cycle, while heardAt
        // says when the frame was at the sink.
        const std::int64_t handled = earNowNs();
        pw_buffer* buffer = pw_stream_dequeue_buffer(stream);
        if (!buffer)
            return;
        const spa_data& in = buffer->buffer->datas[0];
        if (in.data && in.chunk && time.rate.num == 1 && time.rate.denom > 0) {
            const auto rate = static_cast<std::int64_t>(time.rate.denom);
            // Offset and size are both limited to the mapped area, so the search below cannot read
            // past its end.
            const uint32_t offset = std::min(in.chunk->offset, in.maxsize);
            const uint32_t frames = std::min(in.chunk->size, in.maxsize - offset) / EarFrameBytes;
            const auto* samples = static_cast<const float*>(SPA_PTROFF(in.data, offset, void));
            self.rate.store(static_cast<int>(rate), std::memory_order_relaxed);
            // Empty buffers are left out, so a shortest cycle of 0 can only mean that none was
            // counted.
            if (frames > 0 && static_cast<int>(frames) < self.shortest.load(std::memory_order_relaxed))
                self.shortest.store(static_cast<int>(frames), std::memory_order_relaxed);
            if (static_cast<int>(frames) > self.longest.load(std::memory_order_relaxed))
                self.longest.store(static_cast<int>(frames), std::memory_order_relaxed);
            // Goes through single samples, not frames, so a loud sample on either channel counts;
            // i / 2 below is its frame.
            for (uint32_t i = 0; i < 2 * frames; ++i) {
                if (std::fabs(samples[i]) <= HeardThreshold)
                    continue;
                // The buffer's first frame was at the sink `delay` (and what the converter holds) before the
                // cycle's own time; each later frame one frame's time after it.
                const std::int64_t back = static_cast<std::int64_t>(time.delay) +
                                          static_cast<std::int64_t>(time.buffered);
                // With a delay of 1024, nothing buffered and sample 301 the first loud one, the
                // frame is 150 and the offset 150 - 1024 = -874 ticks: about 18.2 ms before
                // time.now at 48000 Hz.
                const std::int64_t at = time.now + earTicksNs(static_cast<std::int64_t>(i / 2) - back, time);
                // Stored whether armed or not, since waitForSilence() depends on it between
                // measurements.
                self.lastLoudAt.store(handled, std::memory_order_relaxed);
                // This thread alone writes both once armed; the instant last, as the one that is waited for.
                if (self.heardAt.load() == 0) {
                    self.handledAt.store(handled);
                    self.heardAt.store(at);
                }
                break;
            }
        }
        // Quiet or unreadable buffers go back too; a stream whose buffers are not returned runs
        // out of them.
        pw_stream_queue_buffer(stream, buffer);
    }
};

GraphEar::GraphEar() : m(std::make_unique<Parts>()) {}
// Defaulted here, where Parts is a complete type that the unique_ptr can delete.
GraphEar::~GraphEar() = default;

bool GraphEar::open(const std::string& sink, int latencyFrames, std::string& why)
{
    pw_properties* props = earProperties("Capture", "trigger-latency-ear", latencyFrames);
    // Captures what the sink plays, through its monitor, instead of a source such as a microphone.
    pw_properties_set(props, PW_KEY_STREAM_CAPTURE_SINK, "true");
    pw_properties_set(props, PW_KEY_TARGET_OBJECT, sink.c_str());
    if (!m->stream.open(props, PW_DIRECTION_INPUT, &Parts::process, m.get(), why))
        return false;
    // The first cycle: the rate is the graph's from then on.
    const auto giveUp = EarClock::now() + 5s;
    // Streaming alone does not prove that data flows. The longest cycle leaves 0 once a buffer
    // with frames was read, and the rate has been stored by then.
    while (longestCycle() == 0 && EarClock::now() < giveUp)
        std::this_thread::sleep_for(5ms);
    if (longestCycle() == 0) {
        why = "the ear's stream had no cycle";
        return false;
    }
    return true;
}

void GraphEar::arm()
{
    // handledAt is cleared first, because a zero in heardAt is what lets the data thread write
    // both. In the other order a frame heard in between could lose its handling time.
    m->handledAt = 0;
    m->heardAt = 0;
}

void GraphEar::sent()
{
    m->sentAt = EarClock::now();
}

double GraphEar::heardMs(std::chrono::milliseconds limit)
{
    const auto end = EarClock::now() + limit;
    // Polling spares the data thread any signalling. The 100 us step delays only the return, not
    // the result, which comes from the stamped time of the frame.
    while (m->heardAt == 0 && EarClock::now() < end)
        std::this_thread::sleep_for(100us);
    if (m->heardAt == 0)
        return -1;
    return std::chrono::duration<double, std::milli>(EarClock::time_point(std::chrono::nanoseconds(m->heardAt.load())) -
                                                     m->sentAt)
        .count();
}

void GraphEar::waitForSilence(std::chrono::milliseconds stretch)
{
    // Bounded, as the pulse monitor's: a lost stop must not hold the run.
    const auto giveUp = EarClock::now() + 3s;
    // lastLoudAt is 0 until something loud was heard, which reads as a very long silence, so the
    // first call normally returns at once.
    while (earNowNs() - m->lastLoudAt.load() < std::chrono::nanoseconds(stretch).count() && EarClock::now() < giveUp)
        std::this_thread::sleep_for(5ms);
}

int GraphEar::rate() const
{
    return m->rate.load();
}
int GraphEar::shortestCycle() const
{
    const int shortest = m->shortest.load();
    // The starting value stands for no cycle yet and is reported as 0, as longestCycle() does.
    return shortest == 1 << 30 ? 0 : shortest;
}
int GraphEar::longestCycle() const
{
    return m->longest.load();
}
void GraphEar::forgetCycles()
{
    // Back to the starting values, so the next figures cover only the cycles from here on.
    m->shortest = 1 << 30;
    m->longest = 0;
}
std::int64_t GraphEar::heardAtNs() const
{
    // Both 0 (armed, nothing heard) and 1 (never armed) are reported as 0.
    return m->heardAt.load() > 1 ? m->heardAt.load() : 0;
}
std::int64_t GraphEar::handledAtNs() const
{
    return m->handledAt.load();
}

// The click's shared state: play() raises asked, and the data thread answers with the two times
// and the sound itself.
struct GraphClick::Parts {
    std::atomic<bool> asked{false};
    std::atomic<std::int64_t> writtenAt{0};
    std::atomic<std::int64_t> dueAt{0};
    uint32_t left = 0;      // data thread only
    GraphEarStream stream;  // last, as the ear's

    static void process(void* data)
    {
        auto& self = *static_cast<Parts*>(data);
        pw_stream* stream = self.stream.stream();
        pw_time time{};
        pw_stream_get_time_n(stream, &time, sizeof time);
        pw_buffer* buffer = pw_stream_dequeue_buffer(stream);
        if (!buffer)
            return;
        spa_data& out = buffer->buffer->datas[0];
        if (!out.data) {
            pw_stream_queue_buffer(stream, buffer);
            return;
        }
        // The buffer's capacity is the upper limit; a nonzero request from the graph lowers it, so
        // that no more than one cycle's need is queued ahead.
        uint32_t frames = out.maxsize / EarFrameBytes;
        if (buffer->requested != 0)
            frames = std::min<uint32_t>(frames, static_cast<uint32_t>(buffer->requested));
        // The exchange takes the request and clears it in one step, so one play() gives one click.
        if (self.asked.exchange(false)) {
            // 48000 / 50 = 960 frames, or 20 ms. With 256-frame cycles the click covers three
            // whole cycles and 192 frames of a fourth, so the remainder is kept in left between
            // calls.
            self.left = EarGraphRate / 50;
            self.writtenAt.store(earNowNs());
            // As PipeWire's time tells a playback stream: what it queues now reaches the sink after what is queued
            // before it, what the converter holds and the graph's delay.
            const auto ahead = static_cast<std::int64_t>(time.delay + time.queued + time.buffered);
            self.dueAt.store(time.now + earTicksNs(ahead, time));
        }
        auto* samples = static_cast<float*>(out.data);
        for (uint32_t i = 0; i < frames; ++i) {
            // Half of full scale, far above HeardThreshold; silence is written otherwise, so the
            // stream keeps running between clicks.
            const float v = self.left > 0 ? 0.5f : 0.0f;
            if (self.left > 0)
                --self.left;
            samples[2 * i] = samples[2 * i + 1] = v;
        }
        out.chunk->offset = 0;
        out.chunk->stride = EarFrameBytes;
        out.chunk->size = frames * EarFrameBytes;
        buffer->size = frames;
        pw_stream_queue_buffer(stream, buffer);
    }
};

GraphClick::GraphClick() : m(std::make_unique<Parts>()) {}
GraphClick::~GraphClick() = default;

bool GraphClick::open(int latencyFrames, std::string& why)
{
    return m->stream.open(earProperties("Playback", "trigger-latency-click", latencyFrames), PW_DIRECTION_OUTPUT,
                          &Parts::process, m.get(), why);
}

void GraphClick::play()
{
    // The old times are cleared before asked is raised; the other way round, the data thread's new
    // times could be wiped.
    m->writtenAt = 0;
    m->dueAt = 0;
    m->asked = true;
}

std::int64_t GraphClick::writtenAtNs() const
{
    return m->writtenAt.load();
}
std::int64_t GraphClick::dueAtNs() const
{
    // Zero until the data thread has taken the request. It is stored after writtenAt, so once this
    // is nonzero the other is set too.
    return m->dueAt.load();
}

}  // namespace pad::test
