// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a waveaudio device is built from: where its frames come from and its timings. The defaults are the
// product's; tests shorten the timings or put in a synthetic source.

#include "platform/mci/capture_session.h"
#include "platform/mci/capture_source.h"

#include <chrono>

namespace pad {

// [UI] Made and read there; the factory runs on the opener's thread.
struct WaveAudioOptions {
    // Makes the source of each take and of the check at open; the default reads the sound server's default input.
    CaptureSourceFactory source;
    // Longest wait for the input to answer at open and at record.
    std::chrono::milliseconds connectTimeout{3000};
    std::size_t blockFrames = 1024;
    // The ring holds this much audio in the format set: a writer that stalls longer loses frames.
    std::chrono::milliseconds ringTime{4000};
    // Disk reserved when a take starts, so that a disk already full fails at record.
    std::chrono::milliseconds reserveTime{10000};
    std::chrono::milliseconds sizeInterval{1000};

    // The product's options, with the sound server's default input.
    static WaveAudioOptions defaults();
};

}  // namespace pad
