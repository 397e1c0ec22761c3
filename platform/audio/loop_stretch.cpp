// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/loop_stretch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <vector>

#include "platform/audio/sample.h"

namespace pad {

namespace {

constexpr int64_t Block = 4096;

// The offline stretcher: the loader has the whole loop before it stretches, so it can study it first and place
// every transient and phase reset knowing what follows, and its output is as long as asked with no start delay
// to cut. The finer engine sounds best on the drums and chords of a loop; stereo stays one image.
constexpr RubberBand::RubberBandStretcher::Options StretchOptions =
    RubberBand::RubberBandStretcher::OptionProcessOffline | RubberBand::RubberBandStretcher::OptionEngineFiner |
    RubberBand::RubberBandStretcher::OptionChannelsTogether | RubberBand::RubberBandStretcher::OptionThreadingNever;

// Copies frames [from, from + n) of the sample into two channel buffers.
void split(const Sample& sample, int64_t from, int64_t n, float* left, float* right)
{
    for (int64_t i = 0; i < n; ++i) {
        const int64_t frame = from + i;
        const float* chunk = sample.chunk(frame >> Sample::ChunkShift);
        const int64_t offset = (frame & (Sample::ChunkFrames - 1)) * 2;
        left[i] = chunk[offset];
        right[i] = chunk[offset + 1];
    }
}

}  // namespace

std::shared_ptr<Sample> LoopStretch::toFrames(const Sample& source, int64_t frames, int rate)
{
    const int64_t length = source.framesReady();
    auto out = std::make_shared<Sample>();
    frames = std::min(frames, Sample::MaxFrames);
    if (length <= 0 || frames <= 0) {
        out->finish();
        return out;
    }

    RubberBand::RubberBandStretcher stretcher(static_cast<std::size_t>(rate), 2, StretchOptions,
                                              static_cast<double>(frames) / static_cast<double>(length));
    stretcher.setDebugLevel(0);
    stretcher.setExpectedInputDuration(static_cast<std::size_t>(length));
    stretcher.setMaxProcessSize(static_cast<std::size_t>(Block));

    std::vector<float> left(Block);
    std::vector<float> right(Block);
    float* in[2] = {left.data(), right.data()};
    for (int64_t done = 0; done < length;) {
        const int64_t n = std::min(Block, length - done);
        split(source, done, n, left.data(), right.data());
        done += n;
        stretcher.study(in, static_cast<std::size_t>(n), done == length);
    }

    std::vector<float> outLeft(Block);
    std::vector<float> outRight(Block);
    std::vector<float> interleaved(Block * 2);
    float* result[2] = {outLeft.data(), outRight.data()};
    int64_t written = 0;
    const auto drain = [&] {
        for (int available = stretcher.available(); available > 0; available = stretcher.available()) {
            const auto got = static_cast<int64_t>(
                stretcher.retrieve(result, static_cast<std::size_t>(std::min<int64_t>(available, Block))));
            const int64_t keep = std::min(got, frames - written);  // what runs past the loop's end is cut
            for (int64_t i = 0; i < keep; ++i) {
                interleaved[static_cast<std::size_t>(2 * i)] = outLeft[static_cast<std::size_t>(i)];
                interleaved[static_cast<std::size_t>(2 * i + 1)] = outRight[static_cast<std::size_t>(i)];
            }
            if (keep > 0)
                written += out->append(interleaved.data(), keep);
            if (got == 0)
                break;
        }
    };
    for (int64_t done = 0; done < length;) {
        const int64_t n = std::min(Block, length - done);
        split(source, done, n, left.data(), right.data());
        done += n;
        stretcher.process(in, static_cast<std::size_t>(n), done == length);
        drain();
    }
    drain();

    // A stretcher a few frames short: silence to the exact length, so the turn keeps its beat.
    std::fill(interleaved.begin(), interleaved.end(), 0.0f);
    while (written < frames) {
        const int64_t appended = out->append(interleaved.data(), std::min(Block, frames - written));
        if (appended == 0)
            break;
        written += appended;
    }
    out->finish();
    return out;
}

}  // namespace pad
