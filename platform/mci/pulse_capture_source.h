// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Capture from the sound server's default input through libpulse (PulseAudio, or PipeWire's pulse server), on a
// main loop that the capture thread runs itself. The same process may play through SDL meanwhile; this path keeps
// the capture in time where SDL's own pulse driver loses it. A read waits on the server in short steps and gives up
// when interrupted, so that a server which freezes mid-take cannot hold the "stop" of the take.

#include "platform/mci/capture_source.h"

#include <atomic>
#include <cstddef>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace pad {

class PulseCaptureSource : public CaptureSource {
public:
    // [UI] blockFrames is the size of the blocks the capture thread reads; the server is asked for fragments of it.
    explicit PulseCaptureSource(std::size_t blockFrames);
    ~PulseCaptureSource() override;

    // As CaptureSource: [capture] open, read; [any] interrupt.
    bool open(const WaveFormat& format) override;
    bool read(std::span<std::byte> block) override;
    void interrupt() override;

private:
    // Capture thread: one pass of the main loop, waiting at most one step; false once the loop has failed.
    bool step();
    bool streamUsable() const;

    std::size_t m_blockFrames;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // The fragment the server handed over last, and how much of it has been copied out.
    const std::byte* m_fragment = nullptr;
    std::size_t m_fragmentBytes = 0;
    std::size_t m_fragmentUsed = 0;
    std::atomic<bool> m_interrupted{false};
};

}  // namespace pad
