// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/voice_mixer.h"

#include "platform/audio/mix_tap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/audio/denormal_scope.h"
#include "platform/audio/gain_laws.h"

namespace pad {

// An atomic that is not lock-free may be implemented with a lock, which render() must not wait on.
static_assert(std::atomic<float>::is_always_lock_free);
static_assert(std::atomic<uint32_t>::is_always_lock_free);

VoiceMixer::VoiceMixer(int slots, int sampleRate)
    : m_slotCount(slots),
      m_sampleRate(sampleRate),
      m_fadeInFrames(static_cast<int>(std::lround(FadeInSeconds * sampleRate))),
      m_fadeOutFrames(static_cast<int>(std::lround(FadeOutSeconds * sampleRate))),
      m_gainRampFrames(static_cast<int>(std::lround(GainRampSeconds * sampleRate))),
      m_slots(new Slot[static_cast<std::size_t>(slots)])
{
}

void VoiceMixer::setSampleRate(int rate)
{
    // At 48000 Hz this gives 48 frames of fade-in, and 240 each for the fade-out and the gain
    // ramp. These are plain ints that render() reads without synchronisation, so no render may run
    // meanwhile.
    m_fadeInFrames = static_cast<int>(std::lround(FadeInSeconds * rate));
    m_fadeOutFrames = static_cast<int>(std::lround(FadeOutSeconds * rate));
    m_gainRampFrames = static_cast<int>(std::lround(GainRampSeconds * rate));
    m_sampleRate.store(rate, std::memory_order_release);
}

VoiceMixer::~VoiceMixer()
{
    // The loader takes every hold back before it stops; anything left here is freed with the mixer.
    for (SampleHold* hold : takeAllHolds())
        delete hold;
}

// The UI moves a slot's generation by read-modify-write, as the audio thread fires an armed start by one: of a
// start or stop and a strike that meet, exactly one takes the next generation, and a stop or start made after a
// strike fired still ends what it fired.
uint32_t VoiceMixer::beginStart(int slot)
{
    Slot& s = m_slots[slot];
    s.wanted = true;
    s.known = s.requested.fetch_add(1, std::memory_order_acq_rel) + 1;
    return s.known;
}

void VoiceMixer::stop(int slot)
{
    Slot& s = m_slots[slot];
    s.wanted = false;
    s.known = s.requested.fetch_add(1, std::memory_order_acq_rel) + 1;
}

uint32_t VoiceMixer::nextGeneration(int slot) const
{
    return m_slots[slot].known + 1;
}

void VoiceMixer::disarm(int slot)
{
    Slot& s = m_slots[slot];
    s.known = s.requested.fetch_add(1, std::memory_order_acq_rel) + 1;
}

bool VoiceMixer::fired(int slot) const
{
    const Slot& s = m_slots[slot];
    return s.requested.load(std::memory_order_acquire) != s.known;
}

uint32_t VoiceMixer::adoptFired(int slot)
{
    Slot& s = m_slots[slot];
    s.wanted = true;
    s.known = s.requested.load(std::memory_order_acquire);
    return s.known;
}

bool VoiceMixer::strike(const NoteStrike& strike)
{
    return m_strikes.push(strike);
}

bool VoiceMixer::postArm(const ArmCommand& command)
{
    return m_arms.push(command);
}

void VoiceMixer::stopAt(int slot, uint32_t generation, double beat, double quantum)
{
    Slot& s = m_slots[slot];
    s.stopBeat.store(beat, std::memory_order_relaxed);
    s.stopQuantum.store(quantum, std::memory_order_relaxed);
    s.stopGeneration.store(generation, std::memory_order_release);
}

void VoiceMixer::setGains(int slot, StereoGain gain)
{
    m_slots[slot].gainLeft.store(gain.left, std::memory_order_relaxed);
    m_slots[slot].gainRight.store(gain.right, std::memory_order_relaxed);
}

void VoiceMixer::settleLoop(int slot, uint32_t generation, bool loop)
{
    // Flag and generation share one atomic so that they are never read mismatched. Generation 5
    // with looping on is stored as 11; reading it back, 11 >> 1 is 5 and bit 0 is 1. The 64-bit
    // type leaves room for the shift.
    m_slots[slot].settledLoop.store((uint64_t{generation} << 1) | (loop ? 1u : 0u), std::memory_order_release);
}

void VoiceMixer::applySettledLoop(Slot& slot)
{
    // Only the voice of the named start listens: a settlement for a later start never reaches an older voice.
    const uint64_t settled = slot.settledLoop.load(std::memory_order_acquire);
    if (slot.current.busy() && static_cast<uint32_t>(settled >> 1) == slot.current.generation())
        slot.current.setLoop((settled & 1u) != 0);
}

bool VoiceMixer::isPlaying(int slot) const
{
    const Slot& s = m_slots[slot];
    const uint32_t generation = s.requested.load(std::memory_order_relaxed);
    // Nothing has to be reset on a new start: if generation 4 ended and 5 is requested, the stored
    // 4 simply no longer matches.
    return s.wanted && s.ended.load(std::memory_order_acquire) != generation &&
           s.failed.load(std::memory_order_acquire) != generation;
}

uint32_t VoiceMixer::requestedGeneration(int slot) const
{
    return m_slots[slot].requested.load(std::memory_order_acquire);
}

bool VoiceMixer::loopOf(int slot, uint32_t generation, bool given) const
{
    const uint64_t settled = m_slots[slot].settledLoop.load(std::memory_order_acquire);
    return static_cast<uint32_t>(settled >> 1) == generation ? (settled & 1u) != 0 : given;
}

void VoiceMixer::setTap(MixTap* tap)
{
    // The old tap is switched off before the new one is switched on, so setting the same tap again
    // leaves it fed.
    if (MixTap* previous = m_tap.exchange(tap, std::memory_order_acq_rel))
        previous->setFed(false);
    if (tap)
        tap->setFed(true);
}

bool VoiceMixer::tapListening() const
{
    const MixTap* tap = m_tap.load(std::memory_order_acquire);
    return tap && tap->listening();
}

uint32_t VoiceMixer::startedGeneration(int slot) const
{
    return m_slots[slot].started.load(std::memory_order_acquire);
}

bool VoiceMixer::postStart(const StartCommand& command)
{
    return m_starts.push(command);
}

bool VoiceMixer::postLoopSwap(const LoopSwapCommand& command)
{
    return m_loopSwaps.push(command);
}

void VoiceMixer::markFailed(int slot, uint32_t generation)
{
    m_slots[slot].failed.store(generation, std::memory_order_release);
}

SampleHold* VoiceMixer::takeReturned()
{
    const auto hold = m_returns.pop();
    return hold ? *hold : nullptr;
}

std::vector<SampleHold*> VoiceMixer::takeAllHolds()
{
    std::vector<SampleHold*> holds;
    while (auto command = m_starts.pop())
        holds.push_back(command->hold);
    while (auto command = m_loopSwaps.pop())
        holds.push_back(command->hold);
    while (auto command = m_arms.pop())
        holds.push_back(command->start.hold);
    for (int i = 0; i < m_slotCount; ++i) {
        if (m_slots[i].waiting.hold)
            holds.push_back(std::exchange(m_slots[i].waiting.hold, nullptr));
        if (m_slots[i].armed.hold)
            holds.push_back(std::exchange(m_slots[i].armed.hold, nullptr));
        for (Voice* voice : {&m_slots[i].current, &m_slots[i].fading}) {
            for (SampleHold* hold : {voice->take(), voice->takeNext(), voice->takeSpent()})
                if (hold)
                    holds.push_back(hold);
        }
    }
    while (SampleHold* hold = takeReturned())
        holds.push_back(hold);
    return holds;
}

void VoiceMixer::giveBack(SampleHold* hold)
{
    // Cannot fail while the loader keeps no more holds out than the queue holds; were it ever full, leaking one
    // sample is better than freeing it here.
    if (!m_returns.push(hold))
        m_lostHolds.fetch_add(1, std::memory_order_relaxed);
}

void VoiceMixer::giveBackAll(Voice& voice)
{
    for (SampleHold* hold : {voice.take(), voice.takeNext(), voice.takeSpent()})
        if (hold)
            giveBack(hold);
}

void VoiceMixer::retire(Slot& slot)
{
    // The fading voice of a slot started three times within a fade is cut: a rare, short click beats a pile-up.
    if (slot.fading.busy())
        giveBackAll(slot.fading);
    // A voice fading out has no next turn to change its length at.
    if (SampleHold* next = slot.current.takeNext())
        giveBack(next);
    slot.current.release(m_fadeOutFrames);
    std::swap(slot.current, slot.fading);
}

void VoiceMixer::acceptStarts()
{
    while (auto command = m_starts.pop()) {
        Slot& slot = m_slots[command->slot];
        if (command->generation != slot.requested.load(std::memory_order_acquire)) {
            giveBack(command->hold);  // stopped or restarted before its sample was ready
            continue;
        }
        if (command->rate != 0 && command->rate != m_sampleRate.load(std::memory_order_relaxed)) {
            slot.failed.store(command->generation, std::memory_order_release);
            giveBack(command->hold);  // decoded for an output rate that has changed since
            continue;
        }
        if (command->terms.atBeat >= 0.0) {
            // Its voice begins inside the render that reaches its beat; one waiting start per slot, the latest.
            if (slot.waiting.hold)
                giveBack(slot.waiting.hold);
            slot.waiting = *command;
            continue;
        }
        if (slot.current.busy())
            retire(slot);
        const StereoGain gain{slot.gainLeft.load(std::memory_order_relaxed),
                              slot.gainRight.load(std::memory_order_relaxed)};
        slot.current.start(command->hold, command->generation, gain, command->terms, m_fadeInFrames);
    }
}

int VoiceMixer::waitingEvent(Slot& slot, const PeriodGrid& grid, int frames, bool& isStart)
{
    const uint32_t requested = slot.requested.load(std::memory_order_acquire);
    if (slot.waiting.hold && slot.waiting.generation != requested)
        giveBack(std::exchange(slot.waiting.hold, nullptr));  // cancelled before its beat
    if (slot.waiting.hold) {
        StartTerms& terms = slot.waiting.terms;
        terms.atBeat = keepOnGrid(grid, terms.atBeat, terms.quantum, frames);
        isStart = true;
        return frameOfBeat(grid, terms.atBeat, frames);
    }
    if (!slot.current.busy() || slot.current.releasing() ||
        slot.stopGeneration.load(std::memory_order_acquire) != slot.current.generation())
        return -1;
    const double beat = keepOnGrid(grid, slot.stopBeat.load(std::memory_order_relaxed),
                                   slot.stopQuantum.load(std::memory_order_relaxed), frames);
    isStart = false;
    return frameOfBeat(grid, beat, frames);
}

void VoiceMixer::mixSlot(Slot& slot, float* out, int frames, StereoGain target, int& active)
{
    if (frames <= 0)
        return;
    if (slot.current.busy()) {
        ++active;
        if (slot.current.position() == 0)
            slot.started.store(slot.current.generation(), std::memory_order_release);
        const Voice::Result result = slot.current.mix(out, frames, target, m_gainRampFrames);
        if (SampleHold* spent = slot.current.takeSpent())
            giveBack(spent);
        if (result == Voice::Result::Ended) {
            slot.ended.store(slot.current.generation(), std::memory_order_release);
            giveBackAll(slot.current);
        }
    }
    if (slot.fading.busy()) {
        ++active;
        const Voice::Result result = slot.fading.mix(out, frames, target, m_gainRampFrames);
        if (result == Voice::Result::Ended || result == Voice::Result::Released)
            giveBackAll(slot.fading);
    }
}

void VoiceMixer::acceptLoopSwaps()
{
    while (auto command = m_loopSwaps.pop()) {
        Slot& slot = m_slots[command->slot];
        const bool live = command->generation == slot.requested.load(std::memory_order_acquire) &&
                          command->rate == m_sampleRate.load(std::memory_order_relaxed);
        if (live && slot.current.busy() && slot.current.generation() == command->generation) {
            if (SampleHold* displaced = slot.current.offerNext(command->hold))
                giveBack(displaced);
        } else if (live && slot.waiting.hold && slot.waiting.generation == command->generation) {
            // A start still waiting for its beat begins at the new length.
            giveBack(std::exchange(slot.waiting.hold, command->hold));
        } else {
            giveBack(command->hold);  // its start is over, or decoded for a rate that has changed since
        }
    }
}

void VoiceMixer::dropStaleArm(Slot& slot, uint32_t requested)
{
    // An arm is for the generation after the one in force when it was made; any start, stop or disarm since ends it.
    if (slot.armed.hold && slot.armed.generation != requested + 1)
        giveBack(std::exchange(slot.armed.hold, nullptr));
}

void VoiceMixer::acceptArms()
{
    while (auto command = m_arms.pop()) {
        Slot& slot = m_slots[command->start.slot];
        if (slot.armed.hold)
            giveBack(std::exchange(slot.armed.hold, nullptr));
        if (command->start.rate != 0 && command->start.rate != m_sampleRate.load(std::memory_order_relaxed)) {
            giveBack(command->start.hold);  // decoded for an output rate that has changed since
            continue;
        }
        slot.armed = command->start;
        slot.armedNote = command->note;
        slot.armedAfter = command->after;
        dropStaleArm(slot, slot.requested.load(std::memory_order_acquire));
    }
}

void VoiceMixer::fireStrikes(int frames)
{
    const bool held = m_strikesHeld.load(std::memory_order_acquire);
    while (auto strike = m_strikes.pop()) {
        for (int i = 0; i < m_slotCount && !held; ++i) {
            Slot& slot = m_slots[i];
            if (!slot.armed.hold || slot.armedNote != strike->note || slot.fireAt >= 0)
                continue;
            // A note that the UI has handled already is not this arm's to fire, though its strike waited till now.
            if (static_cast<int32_t>(strike->sequence - slot.armedAfter) <= 0)
                continue;
            uint32_t expected = slot.armed.generation - 1;
            if (!slot.requested.compare_exchange_strong(expected, slot.armed.generation, std::memory_order_acq_rel))
                continue;  // the UI started, stopped or disarmed the slot first: the arm is stale
            slot.armed.terms.gain = velocityGain(strike->velocity);
            slot.fireAt = std::min(static_cast<int>(strike->frame), frames - 1);
            break;
        }
    }
}

void VoiceMixer::skip(int64_t frames) noexcept
{
    if (frames <= 0)
        return;
    for (int i = 0; i < m_slotCount; ++i) {
        m_slots[i].current.skip(frames);
        m_slots[i].fading.skip(frames);
    }
    m_framesRendered.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    m_skippedFrames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

void VoiceMixer::render(float* out, int frames, uint32_t latencyFrames, RenderStart startedAt) noexcept
{
    const DenormalScope flushDenormals;
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    const int rate = m_sampleRate.load(std::memory_order_relaxed);
    const PeriodGrid grid = m_clock.beginPeriod(m_framesRendered.load(std::memory_order_relaxed), frames, rate,
                                                latencyFrames, startedAt);
    acceptStarts();
    acceptLoopSwaps();
    acceptArms();
    if (frames > 0)
        fireStrikes(frames);
    int active = 0;
    int waiting = 0;
    uint64_t starvedBefore = 0;
    uint64_t starvedAfter = 0;
    for (int i = 0; i < m_slotCount; ++i) {
        Slot& slot = m_slots[i];
        const uint32_t requested = slot.requested.load(std::memory_order_acquire);
        if (slot.current.busy() && slot.current.generation() != requested)
            retire(slot);
        bool isStart = false;
        const bool firing = slot.fireAt >= 0;
        if (!firing)
            dropStaleArm(slot, requested);
        // A fired start owns the slot's generation, so nothing else of the slot waits: no start, nor a stop.
        const int at = firing ? std::exchange(slot.fireAt, -1) : waitingEvent(slot, grid, frames, isStart);
        if (firing) {
            isStart = true;
            if (slot.waiting.hold)
                giveBack(std::exchange(slot.waiting.hold, nullptr));
        }
        if (slot.waiting.hold && at < 0)
            ++waiting;
        if (at < 0 && !slot.current.busy() && !slot.fading.busy())
            continue;
        const StereoGain target{slot.gainLeft.load(std::memory_order_relaxed),
                                slot.gainRight.load(std::memory_order_relaxed)};
        applySettledLoop(slot);
        starvedBefore += slot.current.starvedFrames() + slot.fading.starvedFrames();
        // A waiting start or stop splits the period at its frame: what played before it, then what after.
        const int split = at < 0 ? frames : at;
        int activeBefore = 0;
        mixSlot(slot, out, split, target, activeBefore);
        int activeAfter = 0;
        if (at >= 0) {
            if (isStart) {
                if (slot.current.busy())
                    retire(slot);
                StartCommand& begun = firing ? slot.armed : slot.waiting;
                slot.current.start(std::exchange(begun.hold, nullptr), begun.generation, target, begun.terms,
                                   m_fadeInFrames);
                applySettledLoop(slot);
            } else {
                slot.ended.store(slot.current.generation(), std::memory_order_release);
                retire(slot);
            }
            mixSlot(slot, out + static_cast<std::ptrdiff_t>(split) * 2, frames - split, target, activeAfter);
        }
        active += std::max(activeBefore, activeAfter);
        starvedAfter += slot.current.starvedFrames() + slot.fading.starvedFrames();
    }
    uint64_t clipped = 0;
    for (int i = 0; i < frames * 2; ++i) {
        const float v = out[i];
        if (v > 1.0f || v < -1.0f) {
            out[i] = std::clamp(v, -1.0f, 1.0f);
            ++clipped;
        }
    }
    if (clipped)
        m_clippedSamples.fetch_add(clipped, std::memory_order_relaxed);
    if (starvedAfter > starvedBefore)
        m_starvedFrames.fetch_add(starvedAfter - starvedBefore, std::memory_order_relaxed);
    m_activeVoices.store(active, std::memory_order_relaxed);
    m_waitingStarts.store(waiting, std::memory_order_relaxed);
    m_framesRendered.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    if (MixTap* tap = m_tap.load(std::memory_order_acquire))
        tap->write(out, frames, m_sampleRate.load(std::memory_order_relaxed));
}

}  // namespace pad
