// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the sample decoder as a file, the way a dropped or chosen file reaches it: open, every
// block, the fold to stereo and the rate conversion. A sample file is the one input a player hands the program
// from anywhere, so none may crash it, hang it or make it take memory out of proportion to the file.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/sample.h"
#include "platform/audio/sample_decoder.h"

namespace {

// The engine's usual rate; the decoder converts every other rate to it.
constexpr int OutputRate = 48000;

void checkFrames(const pad::Sample& sample)
{
    const int64_t frames = sample.framesReady();
    for (int64_t start = 0; start < frames; start += pad::Sample::ChunkFrames) {
        const float* chunk = sample.chunk(start >> pad::Sample::ChunkShift);
        const int64_t count = std::min<int64_t>(pad::Sample::ChunkFrames, frames - start);
        for (int64_t i = 0; i < 2 * count; ++i)
            if (!std::isfinite(chunk[i]))
                std::abort();  // a NaN or an infinity would silence every other pad in the mix
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A file in memory: the decoder takes a path and insists on an ordinary file, which a memfd is.
    const int fd = ::memfd_create("sample", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    if (written == size) {
        pad::SampleDecoder decoder(OutputRate);
        std::string error;
        if (decoder.open("/proc/self/fd/" + std::to_string(fd), error)) {
            pad::Sample sample;
            while (decoder.decodeBlock(sample)) {
            }
            if (!sample.complete())
                std::abort();
            checkFrames(sample);
        } else if (error.empty()) {
            std::abort();  // a refusal always says why
        }
    }
    ::close(fd);
    return 0;
}
