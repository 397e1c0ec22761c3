// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One playing sample inside a slot: a read position, a fade envelope and smoothed channel gains. Audio thread only.

#include <cstdint>
#include <memory>

#include "platform/audio/gain_laws.h"

namespace pad {

class Sample;

// Keeps a decoded sample alive while the audio thread plays it. Made and deleted on the loader thread only; the
// audio thread hands it back through a queue when it is done with it.
struct SampleHold {
    std::shared_ptr<const Sample> sample;
};

// What a start fixes for the voice it makes, for as long as that voice plays: later mode or velocity changes are
// for the next start.
struct StartTerms {
    bool loop = false;
    float gain = 1.0f;  // on top of the slot's gains: the loudness of this one start (a note's velocity)
    // The beat of the mixer's clock the voice begins on, exactly to the frame; below 0: at once. `quantum` is the
    // grid it belongs to (in beats), for a start whose sample came after its boundary had passed.
    double atBeat = -1.0;
    double quantum = 0.0;
};

class Voice {
public:
    enum class Result { Idle, Playing, Ended, Released };
    // [audio] Every member: a voice belongs to its mixer slot, which only the render touches (and takeAllHolds, once
    // no render runs).

    bool busy() const { return m_hold != nullptr; }
    bool releasing() const { return m_releasing; }
    uint32_t generation() const { return m_generation; }
    int64_t position() const { return m_position; }

    // Starts at the given gains (times the start's own gain) with a fade-in, so that a sample that does not begin
    // at zero does not click.
    void start(SampleHold* hold, uint32_t generation, StereoGain gain, StartTerms terms, int fadeInFrames);
    bool loops() const { return m_loop; }
    // Only for the start's own caller settling its mode just after the start (see VoiceMixer::settleLoop).
    void setLoop(bool loop) { m_loop = loop; }
    // Fades out from wherever the envelope is; mix() then reports Released.
    void release(int fadeOutFrames);
    // Adds the next frames to out (interleaved stereo). Gains move to target (times the start's gain) over
    // rampFrames when target changes. Frames the loader has not decoded yet are silence and counted in starvedFrames.
    Result mix(float* out, int frames, StereoGain target, int rampFrames);
    // Moves on by frames that were never heard (a missed cycle), as mix() would have: a loop wraps, turning to its
    // next sample at the loop point; a sample that ends in them ends at the next mix(). Gains and fades stand.
    void skip(int64_t frames);
    // Empties the voice; the caller returns the hold to the loader (and those of takeNext and takeSpent).
    SampleHold* take();
    // The sample a looping voice turns to at its next loop point, in place of its own (the same loop at another
    // length); returns the one offered before that it displaces, or nullptr.
    SampleHold* offerNext(SampleHold* hold);
    SampleHold* takeNext();
    // The sample the voice left at its last loop point, if it turned to the next one; the caller gives it back.
    SampleHold* takeSpent();

    uint64_t starvedFrames() const { return m_starved; }

private:
    void mixRun(float* out, const float* in, int64_t frames);
    void setEnvelopeRamp(float target, int frames);

    SampleHold* m_hold = nullptr;
    SampleHold* m_next = nullptr;
    SampleHold* m_spent = nullptr;
    const Sample* m_sample = nullptr;
    uint32_t m_generation = 0;
    int64_t m_position = 0;
    bool m_releasing = false;
    bool m_loop = false;
    float m_startGain = 1.0f;

    float m_envelope = 0.0f;
    float m_envelopeTarget = 0.0f;
    float m_envelopeStep = 0.0f;
    int64_t m_envelopeRemaining = 0;

    StereoGain m_gain{0.0f, 0.0f};
    StereoGain m_gainTarget{0.0f, 0.0f};
    StereoGain m_gainStep{0.0f, 0.0f};
    int64_t m_gainRemaining = 0;

    uint64_t m_starved = 0;
};

}  // namespace pad
