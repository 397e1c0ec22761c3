#pragma once
// Capture from the sound server's default input through libpulse-simple (PulseAudio, or PipeWire's pulse server).
// The same process may play through SDL meanwhile; this path keeps the capture in time where SDL's own pulse
// driver loses it.

#include "platform/mci/capture_source.h"

struct pa_simple;

namespace pad {

class PulseCaptureSource : public CaptureSource {
public:
    // blockFrames is the size of the blocks the capture thread reads; the server is asked for fragments of it.
    explicit PulseCaptureSource(std::size_t blockFrames);
    ~PulseCaptureSource() override;

    bool open(const WaveFormat& format) override;
    bool read(std::span<std::byte> block) override;

private:
    std::size_t m_blockFrames;
    pa_simple* m_stream = nullptr;
};

}  // namespace pad
