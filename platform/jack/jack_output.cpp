// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jack/jack_output.h"

#include <jack/jack.h>

#include <algorithm>
#include <array>
#include <atomic>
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

    std::array<jack_port_t*, 2> ports{};
    std::atomic<VoiceMixer*> mixer{nullptr};
    // The ports' playback latency as the server last told it in a cycle: frames from the port to the speaker.
    std::atomic<std::uint32_t> latency{0};

    void process(std::uint32_t frames) noexcept override
    {
        auto* left = static_cast<float*>(jack_port_get_buffer(ports[0], frames));
        auto* right = static_cast<float*>(jack_port_get_buffer(ports[1], frames));
        VoiceMixer* target = mixer.load();
        if (!target) {
            std::memset(left, 0, frames * sizeof(float));
            std::memset(right, 0, frames * sizeof(float));
            return;
        }
        jack_latency_range_t range{};
        jack_port_get_latency_range(ports[0], JackPlaybackLatency, &range);
        latency.store(range.max, std::memory_order_relaxed);
        for (std::uint32_t done = 0; done < frames;) {
            const std::uint32_t count = std::min(frames - done, ChunkFrames);
            target->render(m_interleaved.data(), static_cast<int>(count), range.max + done);
            for (std::uint32_t i = 0; i < count; ++i) {
                left[done + i] = m_interleaved[2 * i];
                right[done + i] = m_interleaved[2 * i + 1];
            }
            done += count;
        }
    }

private:
    std::array<float, 2 * ChunkFrames> m_interleaved{};
};

std::unique_ptr<JackOutput> JackOutput::open(JackClient& client, std::string& why)
{
    auto part = std::make_unique<JackStereoOut>();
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
