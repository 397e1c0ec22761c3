// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/loop_stretch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>

#include "platform/audio/sample.h"

namespace pad {

namespace {

using RubberBand::RubberBandStretcher;

constexpr int64_t Block = 4096;

// The offline stretcher: the loader has the whole loop before it stretches, so it can study it first and place
// every transient and phase reset knowing what follows, and its output is as long as asked with no start delay to
// cut. Stereo stays one image; no threads of its own beside the loader.
RubberBandStretcher::Options optionsFor(LoopStretch::Engine engine)
{
    return RubberBandStretcher::OptionProcessOffline | RubberBandStretcher::OptionChannelsTogether |
           RubberBandStretcher::OptionThreadingNever |
           (engine == LoopStretch::Engine::Finer ? RubberBandStretcher::OptionEngineFiner
                                                 : RubberBandStretcher::OptionEngineFaster);
}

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

LoopStretch::LoopStretch(std::shared_ptr<const Sample> source, int64_t frames, int rate, Engine engine)
    : m_source(std::move(source)),
      m_frames(std::clamp<int64_t>(frames, 0, Sample::MaxFrames)),
      m_length(m_source->framesReady()),
      m_left(Block),
      m_right(Block),
      m_outLeft(Block),
      m_outRight(Block),
      m_interleaved(Block * 2),
      m_out(std::make_shared<Sample>())
{
    if (m_length <= 0 || m_frames <= 0) {
        finish();
        return;
    }
    m_stretcher = std::make_unique<RubberBandStretcher>(static_cast<std::size_t>(rate), 2, optionsFor(engine),
                                                        static_cast<double>(m_frames) / static_cast<double>(m_length));
    m_stretcher->setDebugLevel(0);
    m_stretcher->setExpectedInputDuration(static_cast<std::size_t>(m_length));
    m_stretcher->setMaxProcessSize(static_cast<std::size_t>(Block));
}

LoopStretch::~LoopStretch() = default;

bool LoopStretch::step()
{
    if (m_phase == Phase::Done)
        return false;
    const int64_t n = std::min(Block, m_length - m_read);
    split(*m_source, m_read, n, m_left.data(), m_right.data());
    m_read += n;
    const bool last = m_read == m_length;
    const float* in[2] = {m_left.data(), m_right.data()};
    if (m_phase == Phase::Study) {
        m_stretcher->study(in, static_cast<std::size_t>(n), last);
        if (last) {
            m_phase = Phase::Process;
            m_read = 0;
        }
        return true;
    }
    m_stretcher->process(in, static_cast<std::size_t>(n), last);
    drain();
    if (last)
        finish();
    return m_phase != Phase::Done;
}

void LoopStretch::drain()
{
    float* result[2] = {m_outLeft.data(), m_outRight.data()};
    for (int available = m_stretcher->available(); available > 0; available = m_stretcher->available()) {
        const auto got = static_cast<int64_t>(
            m_stretcher->retrieve(result, static_cast<std::size_t>(std::min<int64_t>(available, Block))));
        if (got == 0)
            break;
        const int64_t keep = std::min(got, m_frames - m_written);  // what runs past the loop's end is cut
        for (int64_t i = 0; i < keep; ++i) {
            m_interleaved[static_cast<std::size_t>(2 * i)] = m_outLeft[static_cast<std::size_t>(i)];
            m_interleaved[static_cast<std::size_t>(2 * i + 1)] = m_outRight[static_cast<std::size_t>(i)];
        }
        if (keep > 0)
            m_written += m_out->append(m_interleaved.data(), keep);
    }
}

void LoopStretch::finish()
{
    // A stretcher a few frames short: silence to the exact length, so the turn keeps its beat.
    std::fill(m_interleaved.begin(), m_interleaved.end(), 0.0f);
    while (m_written < m_frames) {
        const int64_t appended = m_out->append(m_interleaved.data(), std::min(Block, m_frames - m_written));
        if (appended == 0)
            break;
        m_written += appended;
    }
    m_out->finish();
    m_phase = Phase::Done;
    m_stretcher.reset();
}

std::shared_ptr<Sample> LoopStretch::toFrames(const Sample& source, int64_t frames, int rate, Engine engine)
{
    // The caller keeps the source alive for the call; the stretch only borrows it.
    LoopStretch stretch(std::shared_ptr<const Sample>(&source, [](const Sample*) {}), frames, rate, engine);
    while (stretch.step()) {
    }
    return stretch.result();
}

}  // namespace pad
