// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jack/jack_output.h"

#include <jack/jack.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/audio/voice_mixer.h"
#include "platform/jack/jack_client.h"

namespace pad {

// The part in the client's cycle: renders the attached mixer into the two ports, or silence when none is.
class JackStereoOut : public JackClient::Part {
public:
    // A period longer than this (JACK allows up to 8192 frames) is rendered in pieces, so nothing is allocated
    // when the server changes its period.
    static constexpr std::uint32_t ChunkFrames = 1024;

    jack_client_t* client = nullptr;
    std::array<jack_port_t*, 2> ports{};
    std::atomic<VoiceMixer*> mixer{nullptr};
    // The ports' playback latency as the server last told it in a cycle: frames from the port to the speaker.
    std::atomic<std::uint32_t> latency{0};
    // Cycles the server played without this client since it opened: the dropouts a player heard.
    std::atomic<std::uint64_t> missedCycles{0};

    void process(std::uint32_t frames) noexcept override
    {
        auto* left = static_cast<float*>(jack_port_get_buffer(ports[0], frames));
        auto* right = static_cast<float*>(jack_port_get_buffer(ports[1], frames));
        VoiceMixer* target = mixer.load();
        if (!target) {
            m_lastMixer = nullptr;
            std::memset(left, 0, frames * sizeof(float));
            std::memset(right, 0, frames * sizeof(float));
            return;
        }
        jack_latency_range_t range{};
        jack_port_get_latency_range(ports[0], JackPlaybackLatency, &range);
        latency.store(range.max, std::memory_order_relaxed);
        const Cycle cycle = thisCycle(target, frames);
        if (cycle.missed > 0)
            target->skip(cycle.missed);
        // What an earlier run rendered already (it read this cycle's time late) is not rendered again.
        const std::uint32_t from = std::min(cycle.ahead, frames);
        std::memset(left, 0, from * sizeof(float));
        std::memset(right, 0, from * sizeof(float));
        for (std::uint32_t done = from; done < frames;) {
            const std::uint32_t count = std::min(frames - done, ChunkFrames);
            const RenderStart startedAt =
                cycle.startedAt == RenderStart{}
                    ? cycle.startedAt
                    : cycle.startedAt + std::chrono::microseconds(static_cast<int64_t>(done * cycle.frameMicros));
            target->render(m_interleaved.data(), static_cast<int>(count), range.max + done, startedAt);
            for (std::uint32_t i = 0; i < count; ++i) {
                left[done + i] = m_interleaved[2 * i];
                right[done + i] = m_interleaved[2 * i + 1];
            }
            done += count;
        }
    }

private:
    struct Cycle {
        RenderStart startedAt{};
        double frameMicros = 0.0;
        int64_t missed = 0;  // frames the server played since the last cycle that this client never rendered
        std::uint32_t ahead = 0;  // frames of this cycle that the mixer has rendered already
    };

    // The server's own reckoning of this cycle: its start on the steady clock (JACK's clock may be another one, so
    // the two are read together), and how the mixer's frames stand against the server's: behind by the cycles that
    // it missed, or ahead when a run woken for one cycle read the time after the server had begun the next (the
    // server then runs it again at once, for that next cycle, which it has rendered already).
    Cycle thisCycle(VoiceMixer* target, std::uint32_t frames) noexcept
    {
        Cycle cycle;
        jack_nframes_t first = 0;
        jack_time_t startMicros = 0;
        jack_time_t nextMicros = 0;
        float periodMicros = 0.0f;
        if (jack_get_cycle_times(client, &first, &startMicros, &nextMicros, &periodMicros) != 0) {
            m_lastMixer = nullptr;
            return cycle;
        }
        const auto steadyNow = std::chrono::steady_clock::now();
        const jack_time_t jackNow = jack_get_time();
        if (jackNow >= startMicros && jackNow - startMicros < 1000000) {
            cycle.startedAt = steadyNow - std::chrono::microseconds(static_cast<int64_t>(jackNow - startMicros));
            cycle.frameMicros = frames > 0 ? periodMicros / frames : 0.0;
        }
        bool ahead = false;
        if (m_lastMixer == target) {
            const auto gap = static_cast<int32_t>(first - m_nextFrame);
            // More than ten seconds either way is not a missed cycle but a server that was stopped or its clock reset.
            const auto limit = 10 * static_cast<int32_t>(jack_get_sample_rate(client));
            if (gap > 0 && gap < limit) {
                cycle.missed = gap;
                missedCycles.fetch_add(1, std::memory_order_relaxed);
            } else if (gap < 0 && gap > -limit) {
                cycle.ahead = static_cast<std::uint32_t>(-gap);
                ahead = cycle.ahead > frames;
            }
        }
        m_lastMixer = target;
        if (!ahead)
            m_nextFrame = first + frames;
        return cycle;
    }

    std::array<float, 2 * ChunkFrames> m_interleaved{};
    // Process thread only: the mixer of the last cycle and the server's frame the next cycle begins on.
    VoiceMixer* m_lastMixer = nullptr;
    jack_nframes_t m_nextFrame = 0;
};

std::unique_ptr<JackOutput> JackOutput::open(JackClient& client, std::string& why)
{
    auto part = std::make_unique<JackStereoOut>();
    part->client = client.handle();
    const char* names[] = {"out_1", "out_2"};
    for (std::size_t i = 0; i < 2; ++i) {
        part->ports[i] = jack_port_register(client.handle(), names[i], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!part->ports[i]) {
            why = "the JACK server gave no audio output port";
            return nullptr;
        }
    }
    JackStereoOut& ports = *part;
    if (!client.add(std::move(part))) {
        why = "the JACK client has no room for an audio output";
        return nullptr;
    }
    // A server without playback ports (or a user who connects by hand) still gets the ports; they are just unheard.
    if (const char** playback = jack_get_ports(client.handle(), nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                               JackPortIsPhysical | JackPortIsInput)) {
        for (std::size_t i = 0; i < 2 && playback[0]; ++i) {
            const char* to = playback[1] ? playback[i] : playback[0];
            jack_connect(client.handle(), jack_port_name(ports.ports[i]), to);
        }
        jack_free(playback);
    }
    return std::unique_ptr<JackOutput>(new JackOutput(client, ports));
}

JackOutput::JackOutput(JackClient& client, JackStereoOut& ports) : m_client(client), m_ports(ports) {}

JackOutput::~JackOutput()
{
    stop();
}

int JackOutput::sampleRate() const
{
    return m_client.sampleRate();
}

uint32_t JackOutput::outputLatencyFrames() const
{
    return m_ports.latency.load(std::memory_order_relaxed);
}

uint64_t JackOutput::underruns() const
{
    return m_ports.missedCycles.load(std::memory_order_relaxed);
}

int JackOutput::periodFrames() const
{
    return m_client.bufferSize();
}

void JackOutput::start(VoiceMixer& mixer)
{
    m_ports.mixer.store(&mixer);
}

void JackOutput::stop()
{
    m_ports.mixer.store(nullptr);
    m_client.waitForCycle();
}

std::string JackOutput::describe() const
{
    return "JACK client \"" + m_client.name() + "\" at " + std::to_string(sampleRate()) + " Hz, " +
           std::to_string(periodFrames()) + " frames";
}

bool JackOutput::lost() const
{
    return m_client.lost();
}

}  // namespace pad
