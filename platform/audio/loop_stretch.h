// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loop stretched in time with its pitch kept (Rubber Band), to an exact number of frames. Loader thread only: a
// stretch of a few seconds of sound takes tens of milliseconds or more, far beyond an audio period, so it runs in
// steps of one block, and the loader answers other pads' starts between them.

#include <cstdint>
#include <memory>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}

namespace pad {

class Sample;

class LoopStretch {
public:
    // Rubber Band's two engines: the faster one (R2) is what the loader uses, about three times the speed of the
    // finer one (R3) on the kit's loops (bench/audio/stretch_bench.cpp), so that a loop at a new tempo starts sooner.
    enum class Engine { Faster, Finer };

    // [loader] The whole of `source` (complete, at `rate`) to last exactly `frames`, at the same pitch.
    LoopStretch(std::shared_ptr<const Sample> source, int64_t frames, int rate, Engine engine = Engine::Faster);
    ~LoopStretch();
    LoopStretch(const LoopStretch&) = delete;
    LoopStretch& operator=(const LoopStretch&) = delete;

    // [loader] One block of the work; false once the result is whole.
    bool step();
    // [loader] Once step() returned false: a complete sample of exactly the frames asked for. The stretcher's own
    // output is trimmed or padded with silence by the few frames it misses, so every turn lasts exactly that.
    std::shared_ptr<Sample> result() const { return m_out; }
    int64_t frames() const { return m_frames; }

    // [loader] All steps at once.
    static std::shared_ptr<Sample> toFrames(const Sample& source, int64_t frames, int rate,
                                            Engine engine = Engine::Faster);

private:
    void drain();
    void finish();

    std::shared_ptr<const Sample> m_source;
    int64_t m_frames;
    int64_t m_length;
    std::unique_ptr<RubberBand::RubberBandStretcher> m_stretcher;
    enum class Phase { Study, Process, Done } m_phase = Phase::Study;
    int64_t m_read = 0;
    int64_t m_written = 0;
    std::vector<float> m_left, m_right, m_outLeft, m_outRight, m_interleaved;
    std::shared_ptr<Sample> m_out;
};

}  // namespace pad
