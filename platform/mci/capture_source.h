#pragma once
// Where the frames of a take come from. The real source reads the sound server's default input; tests put in a
// synthetic one. open and read run on the capture thread; the source is destroyed on the thread that opened it
// or on the one that read it, never while a call runs.

#include "platform/mci/wave_format.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace pad {

class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    // Connects to the input in the format; false when no input can be reached. It may block: callers bound the
    // wait themselves (see openCaptureSourceWithin).
    virtual bool open(const WaveFormat& format) = 0;
    // Blocks until the block is filled with the next frames; false when the input is lost.
    virtual bool read(std::span<std::byte> block) = 0;
};

using CaptureSourceFactory = std::function<std::unique_ptr<CaptureSource>()>;

}  // namespace pad
