#include "platform/mci/pulse_capture_source.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace pad {

PulseCaptureSource::PulseCaptureSource(std::size_t blockFrames) : m_blockFrames(blockFrames) {}

PulseCaptureSource::~PulseCaptureSource()
{
    if (m_stream)
        pa_simple_free(m_stream);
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
    // Fragments of one block keep the latency of a stop to one block; the server's default would be seconds.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(m_blockFrames * format.alignment());
    attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    int error = 0;
    m_stream = pa_simple_new(nullptr, "Pad sampler", PA_STREAM_RECORD, nullptr, "Recording", &spec, nullptr, &attr,
                             &error);
    return m_stream != nullptr;
}

bool PulseCaptureSource::read(std::span<std::byte> block)
{
    int error = 0;
    return m_stream && pa_simple_read(m_stream, block.data(), block.size(), &error) == 0;
}

}  // namespace pad
