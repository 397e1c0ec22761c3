// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the frames of a take come from. The real source reads the sound server's default input; tests put in a
// synthetic one. Thread words as in platform/threads.h. open runs on an opener thread of its own, read on the
// capture thread; the source is destroyed on the thread that opened it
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
    // [capture] (the opener's thread) Connects to the input in the format; false when no input can be reached. It
    // may block: callers bound the wait themselves (see openCaptureSourceWithin).
    virtual bool open(const WaveFormat& format) = 0;
    // [capture] Blocks until the block is filled with the next frames; false when the input is lost or after
    // interrupt().
    virtual bool read(std::span<std::byte> block) = 0;
    // [any] Once open has returned: a read running now or later gives up soon (within a tenth of a second
    // for the real source), however the input behaves. A source whose reads never wait long needs nothing here.
    virtual void interrupt() {}
};

using CaptureSourceFactory = std::function<std::unique_ptr<CaptureSource>()>;

}  // namespace pad
