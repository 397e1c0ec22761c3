// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/voice.h"

#include <algorithm>
#include <utility>

#include "platform/audio/sample.h"

namespace pad {

// Plays one decoded sample into a stereo buffer, shaped by a fade envelope and smoothed left and
// right gains. start() sets both up, then each mix() walks the read position through the sample's
// chunks and hands contiguous runs to mixRun(), which adds them to the output. skip() moves the
// position without sound and must wrap loops just as mix() does. Holds are passed on, never
// deleted here: take(), takeNext() and takeSpent() each empty a different pointer, so a voice is
// fully cleared when all three have been called.
void Voice::start(SampleHold* hold, uint32_t generation, StereoGain gain, StartTerms terms, int fadeInFrames)
{
    m_loop = terms.loop;
    m_startGain = terms.gain;
    gain = {gain.left * m_startGain, gain.right * m_startGain};
    m_hold = hold;
    m_sample = hold->sample.get();
    m_generation = generation;
    m_position = 0;
    m_releasing = false;
    // Current and target gains start equal, so a first mix() with the same slot gains begins no
    // ramp and the fade-in alone shapes the onset.
    m_gain = m_gainTarget = gain;
    m_gainStep = {0.0f, 0.0f};
    m_gainRemaining = 0;
    // Must precede the ramp call, which derives its step from the current envelope; a reused voice
    // would otherwise fade from its old level.
    m_envelope = 0.0f;
    setEnvelopeRamp(1.0f, fadeInFrames);
}

void Voice::release(int fadeOutFrames)
{
    m_releasing = true;
    setEnvelopeRamp(0.0f, fadeOutFrames);
}

// Ramps from the present level, so a release during a fade-in has no jump: from 0.4 to 0 over 200
// frames the step is -0.002. Zero or fewer frames jump straight to the target.
void Voice::setEnvelopeRamp(float target, int frames)
{
    m_envelopeTarget = target;
    if (frames <= 0) {
        m_envelope = target;
        m_envelopeRemaining = 0;
        m_envelopeStep = 0.0f;
        return;
    }
    m_envelopeRemaining = frames;
    m_envelopeStep = (target - m_envelope) / static_cast<float>(frames);
}

SampleHold* Voice::take()
{
    SampleHold* hold = m_hold;
    m_hold = nullptr;
    m_sample = nullptr;
    m_releasing = false;
    return hold;
}

SampleHold* Voice::offerNext(SampleHold* hold)
{
    return std::exchange(m_next, hold);
}

SampleHold* Voice::takeNext()
{
    return std::exchange(m_next, nullptr);
}

SampleHold* Voice::takeSpent()
{
    return std::exchange(m_spent, nullptr);
}

Voice::Result Voice::mix(float* out, int frames, StereoGain target, int rampFrames)
{
    if (!m_hold)
        return Result::Idle;
    // Scaled before the comparison because m_gainTarget holds scaled gains; an unchanged target
    // must not restart the ramp.
    target = {target.left * m_startGain, target.right * m_startGain};
    if (target.left != m_gainTarget.left || target.right != m_gainTarget.right) {
        m_gainTarget = target;
        // At least one frame, which keeps the divisions below defined.
        const int ramp = std::max(rampFrames, 1);
        m_gainRemaining = ramp;
        m_gainStep = {(target.left - m_gain.left) / static_cast<float>(ramp),
                      (target.right - m_gain.right) / static_cast<float>(ramp)};
    }
    int done = 0;
    while (done < frames) {
        if (m_releasing && m_envelopeRemaining == 0)
            return Result::Released;
        // complete before framesReady: once complete, the count read after it is final.
        const bool complete = m_sample->complete();
        const int64_t ready = m_sample->framesReady();
        if (m_position >= ready) {
            if (!complete) {
                // The position and both ramps stand still here, so playback resumes at the same
                // frame once more is decoded. With 256 frames asked and 100 done, 156 are counted.
                m_starved += static_cast<uint64_t>(frames - done);
                return Result::Playing;
            }
            // An empty finished sample must end, since wrapping it to 0 would repeat this turn
            // forever.
            if (m_loop && ready > 0) {
                // The loop point is the one place a loop may change its length: the turn that ends was whole.
                if (m_next && !m_spent) {
                    m_spent = std::exchange(m_hold, std::exchange(m_next, nullptr));
                    m_sample = m_hold->sample.get();
                }
                m_position = 0;
                continue;
            }
            return Result::Ended;
        }
        const int64_t offset = m_position & (Sample::ChunkFrames - 1);
        // A run stops at the end of the buffer, of the decoded frames or of the chunk, whichever
        // is nearest, so mixRun() reads contiguous memory.
        const int64_t n = std::min(
            {static_cast<int64_t>(frames - done), ready - m_position, Sample::ChunkFrames - offset});
        mixRun(out + static_cast<std::ptrdiff_t>(done) * 2,
               m_sample->chunk(m_position >> Sample::ChunkShift) + offset * 2, n);
        m_position += n;
        done += static_cast<int>(n);
    }
    return (m_releasing && m_envelopeRemaining == 0) ? Result::Released : Result::Playing;
}

void Voice::skip(int64_t frames)
{
    if (!m_hold || frames <= 0)
        return;
    // May pass the end of the sample; without a loop, the next mix() finds that and reports the
    // end.
    m_position += frames;
    // complete before framesReady, as in mix(). A loop still decoding waits at its last frame, as it would have.
    while (m_loop && m_sample->complete()) {
        const int64_t length = m_sample->framesReady();
        if (length <= 0 || m_position < length)
            return;
        // Subtracts rather than resets, to keep the overshoot. At 900 of 1000 frames, skipping
        // 2300 gives 3200, then 2200 after one wrap; if an 800-frame sample takes over there, two
        // more wraps leave 600.
        m_position -= length;
        if (m_next && !m_spent) {
            m_spent = std::exchange(m_hold, std::exchange(m_next, nullptr));
            m_sample = m_hold->sample.get();
        }
    }
}

void Voice::mixRun(float* out, const float* in, int64_t frames)
{
    while (frames > 0) {
        int64_t ramp = 0;
        // Cuts the run where a ramp ends, so both slopes are constant within a stretch. An
        // envelope with 48 frames left and gains with 240 split a 256-frame run into 48, 192 and a
        // steady 16. If one ramp is idle, the maximum picks the other.
        if (m_envelopeRemaining > 0 && m_gainRemaining > 0)
            ramp = std::min(m_envelopeRemaining, m_gainRemaining);
        else
            ramp = std::max(m_envelopeRemaining, m_gainRemaining);
        if (ramp == 0) {
            // Steady gains: the loop the compiler vectorises, where a voice spends nearly all its time.
            const float left = m_gain.left * m_envelope;
            const float right = m_gain.right * m_envelope;
            if (left != 0.0f || right != 0.0f) {
                for (int64_t i = 0; i < frames; ++i) {
                    out[2 * i] += in[2 * i] * left;
                    out[2 * i + 1] += in[2 * i + 1] * right;
                }
            }
            return;
        }
        const int64_t n = std::min(frames, ramp);
        // A finished ramp keeps its old step value, so it must count as zero while the other ramp
        // runs on.
        const float envelopeStep = m_envelopeRemaining > 0 ? m_envelopeStep : 0.0f;
        const StereoGain gainStep = m_gainRemaining > 0 ? m_gainStep : StereoGain{0.0f, 0.0f};
        float envelope = m_envelope;
        float left = m_gain.left;
        float right = m_gain.right;
        for (int64_t i = 0; i < n; ++i) {
            // Stepping before the multiply puts the ramp's last frame at the target, apart from
            // rounding.
            envelope += envelopeStep;
            left += gainStep.left;
            right += gainStep.right;
            out[2 * i] += in[2 * i] * left * envelope;
            out[2 * i + 1] += in[2 * i + 1] * right * envelope;
        }
        m_envelope = envelope;
        m_gain = {left, right};
        // Land exactly on the targets when a ramp ends, so rounding never leaves a residue.
        if (m_envelopeRemaining > 0 && (m_envelopeRemaining -= n) == 0)
            m_envelope = m_envelopeTarget;
        if (m_gainRemaining > 0 && (m_gainRemaining -= n) == 0)
            m_gain = m_gainTarget;
        out += 2 * n;
        in += 2 * n;
        frames -= n;
    }
}

}  // namespace pad
