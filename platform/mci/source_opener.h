// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a capture source without hanging: a server that accepts the connection and then never answers must not
// hold the UI thread.

#include "platform/mci/capture_source.h"

#include <chrono>

namespace pad {

// [UI] Makes a source with the factory and opens it on a thread of its own, waiting at most timeout. A source
// that has not answered by then is abandoned to that thread, which frees it when its open returns; nullptr comes
// back for it as for a source that could not be opened.
std::unique_ptr<CaptureSource> openCaptureSourceWithin(const CaptureSourceFactory& factory, const WaveFormat& format,
                                                       std::chrono::milliseconds timeout);

}  // namespace pad
