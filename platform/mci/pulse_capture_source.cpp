// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/pulse_capture_source.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace pad {
namespace {

// The longest a read waits on the server before it looks at its interrupt flag again; the wake-up of interrupt()
// normally cuts it short.
constexpr int StepMicroseconds = 100'000;
// The opener gives up on a silent server long before this; past it the abandoned open stops polling as well.
constexpr auto OpenGiveUp = std::chrono::seconds(10);

}  // namespace

PulseCaptureSource::PulseCaptureSource(std::size_t blockFrames) : m_blockFrames(blockFrames) {}

PulseCaptureSource::~PulseCaptureSource()
{
    // None of these waits for the server: a frozen one costs nothing here.
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_mainloop_free(m_loop);
}

bool PulseCaptureSource::step()
{
    if (pa_mainloop_prepare(m_loop, StepMicroseconds) < 0 || pa_mainloop_poll(m_loop) < 0)
        return false;
    return pa_mainloop_dispatch(m_loop) >= 0;
}

bool PulseCaptureSource::streamUsable() const
{
    return pa_context_get_state(m_context) == PA_CONTEXT_READY && pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

bool PulseCaptureSource::open(const WaveFormat& format)
{
    pa_sample_spec spec{};
    switch (format.bitsPerSample) {
    case 8: spec.format = PA_SAMPLE_U8; break;  // WAV keeps 8-bit samples unsigned, as the server does
    case 16: spec.format = PA_SAMPLE_S16LE; break;
    case 24: spec.format = PA_SAMPLE_S24LE; break;
    case 32: spec.format = PA_SAMPLE_S32LE; break;
    default: return false;
    }
    spec.rate = format.samplesPerSec;
    spec.channels = static_cast<std::uint8_t>(format.channels);

    m_loop = pa_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Pad sampler");
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return false;
    const auto giveUpAt = std::chrono::steady_clock::now() + OpenGiveUp;
    const auto waiting = [&] {
        return !m_interrupted.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < giveUpAt && step();
    };
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state) || !waiting())
            return false;
    }
    m_stream = pa_stream_new(m_context, "Recording", &spec, nullptr);
    if (!m_stream)
        return false;
    // Fragments of one block keep the latency of a stop to one block; the server's default would be seconds.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(m_blockFrames * format.alignment());
    attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_record(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0)
        return false;
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY)
            return true;
        if (!PA_STREAM_IS_GOOD(state) || !waiting())
            return false;
    }
}

bool PulseCaptureSource::read(std::span<std::byte> block)
{
    if (!m_stream)
        return false;
    std::size_t filled = 0;
    while (filled < block.size()) {
        if (m_interrupted.load(std::memory_order_acquire) || !streamUsable())
            return false;
        if (!m_fragment) {
            const void* data = nullptr;
            std::size_t bytes = 0;
            if (pa_stream_peek(m_stream, &data, &bytes) < 0)
                return false;
            if (bytes == 0) {
                if (!step())
                    return false;
                continue;
            }
            if (!data) {
                pa_stream_drop(m_stream);  // a hole in the input: nothing was captured there
                continue;
            }
            m_fragment = static_cast<const std::byte*>(data);
            m_fragmentBytes = bytes;
            m_fragmentUsed = 0;
        }
        const std::size_t bytes = std::min(block.size() - filled, m_fragmentBytes - m_fragmentUsed);
        std::memcpy(block.data() + filled, m_fragment + m_fragmentUsed, bytes);
        filled += bytes;
        m_fragmentUsed += bytes;
        if (m_fragmentUsed == m_fragmentBytes) {
            pa_stream_drop(m_stream);
            m_fragment = nullptr;
        }
    }
    return true;
}

void PulseCaptureSource::interrupt()
{
    m_interrupted.store(true, std::memory_order_release);
    // Thread-safe by the library's word: it only writes to the loop's wake-up pipe.
    if (m_loop)
        pa_mainloop_wakeup(m_loop);
}

}  // namespace pad
