// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real-time mix: a fixed set of slots (one per player), each with a playing voice and a fading one. The audio
// thread calls render(); the UI thread steers slots through atomics; the loader thread delivers decoded samples
// through a queue and takes them back through another, so the audio thread never locks, allocates or frees.
// Thread words as in platform/threads.h.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/beat_clock.h"
#include "platform/audio/gain_laws.h"
#include "platform/lockfree/spsc_queue.h"
#include "platform/audio/voice.h"

namespace pad {

class MixTap;

struct StartCommand {
    int slot = 0;
    uint32_t generation = 0;
    SampleHold* hold = nullptr;
    StartTerms terms;
    int rate = 0;  // the rate the sample was decoded at; 0: the mixer's, whatever it is
};

// A start made ready for a note to fire on the audio thread: its sample already held, its generation the one the
// slot's next start would get. It fires only while nothing else has claimed that generation (see strike).
struct ArmCommand {
    StartCommand start;
    int note = 0;  // 0..127
    // The last note-on the UI had handled when it armed: a strike of that one or an earlier one (still queued when
    // the UI had already acted on its note) must not fire it.
    uint32_t after = 0;
};

// A note-on as the MIDI thread read it: `frame` is where it fell in the period that brought it.
struct NoteStrike {
    uint8_t note = 0;
    uint8_t velocity = 0;
    uint32_t frame = 0;
    uint32_t sequence = 0;  // counts the note-ons of the MIDI input, from 1
};

// The same loop at another length, for the voice of one start to turn to at its next loop point.
struct LoopSwapCommand {
    int slot = 0;
    uint32_t generation = 0;
    SampleHold* hold = nullptr;
    int rate = 0;
};

class VoiceMixer {
public:
    static constexpr std::size_t StartQueueCapacity = 256;
    static constexpr std::size_t LoopSwapQueueCapacity = 64;
    static constexpr std::size_t ArmQueueCapacity = 64;
    static constexpr std::size_t StrikeQueueCapacity = 256;
    // Every hold the loader has handed over fits here at once, so the audio thread can always give one back.
    static constexpr std::size_t ReturnQueueCapacity = 1024;
    static constexpr double FadeInSeconds = 0.001;
    static constexpr double FadeOutSeconds = 0.005;
    static constexpr double GainRampSeconds = 0.005;

    // [UI] Made and destroyed with the engine, while no render runs.
    VoiceMixer(int slots, int sampleRate);
    ~VoiceMixer();
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // [any] Fixed for the mixer's life.
    int slots() const { return m_slotCount; }
    int sampleRate() const { return m_sampleRate.load(std::memory_order_acquire); }
    // While no device renders (between one device's stop and the next one's start): the output moved to another
    // rate. Starts decoded at the old rate that arrive later are refused (as a file that cannot be played), so
    // that nothing plays at the wrong pitch.
    void setSampleRate(int rate);

    // [audio] Writes frames of interleaved stereo, summed in float and limited to -1..1. `latencyFrames`: how long
    // after the render the first frame is heard, so that the clock's boundaries fall on time at the speaker.
    // `startedAt`: when the output's server began the period, where it says (see RenderStart).
    void render(float* out, int frames) noexcept { render(out, frames, 0); }
    void render(float* out, int frames, uint32_t latencyFrames, RenderStart startedAt = {}) noexcept;
    // [audio] The output's server played `frames` that were never rendered (a cycle that this program missed): the
    // clock and every voice move on by as much, so that what plays stays where the beat and the other programs are.
    void skip(int64_t frames) noexcept;
    // [any] Every frame skipped so far.
    uint64_t skippedFrames() const { return m_skippedFrames.load(std::memory_order_relaxed); }

    // [any] The clock that waiting starts and stops keep to; its tempo is the UI's to set.
    BeatClock& clock() { return m_clock; }
    const BeatClock& clock() const { return m_clock; }

    // [UI] A new generation means "what the slot played before is over"; the loader's start for it follows. A new
    // generation also disarms the slot: its armed start was for the one before.
    uint32_t beginStart(int slot);
    void stop(int slot);
    // The generation a start armed now would take: the UI's last plus one.
    uint32_t nextGeneration(int slot) const;
    // Disarms an idle slot without stopping anything it might still play (a fading voice fades on).
    void disarm(int slot);
    // The audio thread fired the slot's armed start, which the UI has not taken as its own yet.
    bool fired(int slot) const;
    // Takes the fired start as the UI's own, playing from now on as after beginStart; returns its generation.
    uint32_t adoptFired(int slot);
    // Ends the slot's start `generation` at the clock's `beat`, to the frame (then its fade-out), rather than at
    // once; isPlaying turns false when it has ended. A later start or stop replaces it.
    void stopAt(int slot, uint32_t generation, double beat, double quantum);
    void setGains(int slot, StereoGain gain);
    // Settles the loop flag of the start `generation` once more, for a caller that gives the mode just after the
    // start: the voice of that start takes it whenever the audio thread meets it, before or after it began.
    void settleLoop(int slot, uint32_t generation, bool loop);
    // From beginStart until the sample ended by itself, could not be played, or stop.
    bool isPlaying(int slot) const;

    // [any]
    uint32_t requestedGeneration(int slot) const;
    // [any] The loop flag of the start `generation`: the one settleLoop gave it, or `given` (its start's) if none.
    bool loopOf(int slot, uint32_t generation, bool given) const;

    // [UI] Every rendered period, after limiting, also goes to the tap (nullptr: to none).
    void setTap(MixTap* tap);
    // [any] A reader listens to the tap, so the output must keep rendering even with nothing playing.
    bool tapListening() const;

    // [one MIDI thread] A note-on for the armed starts: the next render fires the slot armed for that note, if any,
    // at the note's frame when that render is of the period that brought it (a JACK cycle that reads the MIDI input
    // before the mix), else at its first frame. False when the queue is full.
    bool strike(const NoteStrike& strike);
    // [UI] While held, strikes fire nothing (they are taken and dropped): the UI is inside a handler, which may wait
    // in a dialog, and a note must not sound before the window could show it.
    void holdStrikes(bool held) { m_strikesHeld.store(held, std::memory_order_release); }

    // [loader]
    bool postStart(const StartCommand& command);
    // An armed start for the slot; it replaces the slot's previous one.
    bool postArm(const ArmCommand& command);
    // A voice still playing the command's start takes the sample at its next loop point; otherwise it comes back.
    bool postLoopSwap(const LoopSwapCommand& command);
    void markFailed(int slot, uint32_t generation);
    SampleHold* takeReturned();
    // [loader, UI] Once no audio thread runs any more (the loader's shutdown, the mixer's destructor): every hold
    // still queued or playing.
    std::vector<SampleHold*> takeAllHolds();

    // [any] What the audio thread has done so far.
    uint64_t framesRendered() const { return m_framesRendered.load(std::memory_order_relaxed); }
    uint64_t starvedFrames() const { return m_starvedFrames.load(std::memory_order_relaxed); }
    uint64_t clippedSamples() const { return m_clippedSamples.load(std::memory_order_relaxed); }
    // Samples the audio thread could not give back because the return queue was full; leaked, never freed there.
    uint64_t lostHolds() const { return m_lostHolds.load(std::memory_order_relaxed); }
    // The generation whose first frames were last mixed on the slot.
    uint32_t startedGeneration(int slot) const;
    int activeVoices() const { return m_activeVoices.load(std::memory_order_relaxed); }
    // Starts taken from the queue that wait for their beat: the output must keep rendering for them.
    int waitingStarts() const { return m_waitingStarts.load(std::memory_order_relaxed); }
    // Starts handed over by the loader that the audio thread has not taken yet.
    std::size_t pendingStarts() const { return m_starts.size(); }

private:
    struct Slot {
        // Written by the UI thread.
        std::atomic<uint32_t> requested{0};
        std::atomic<float> gainLeft{0.0f};
        std::atomic<float> gainRight{0.0f};
        // The generation settleLoop named, shifted left by one, with the flag in bit 0.
        std::atomic<uint64_t> settledLoop{0};
        // A waiting stop: its beat and grid are written before its generation, which names the start it ends.
        std::atomic<double> stopBeat{0.0};
        std::atomic<double> stopQuantum{0.0};
        std::atomic<uint32_t> stopGeneration{0};
        bool wanted = false;  // UI thread's own view
        uint32_t known = 0;   // UI thread's own: the generation it gave last; `requested` is one more once fired
        // Written by the audio thread or the loader.
        std::atomic<uint32_t> ended{0};
        std::atomic<uint32_t> failed{0};
        std::atomic<uint32_t> started{0};
        // Audio thread only.
        Voice current;
        Voice fading;
        // A start that waits for its beat, taken from the queue already (hold is null while none waits).
        StartCommand waiting;
        // The armed start (hold is null while none is armed), its note, and the frame a strike fires it at in this
        // render (-1: not fired).
        StartCommand armed;
        int armedNote = -1;
        uint32_t armedAfter = 0;
        int fireAt = -1;
    };

    void acceptStarts();
    void mixSlot(Slot& slot, float* out, int frames, StereoGain target, int& active);
    int waitingEvent(Slot& slot, const PeriodGrid& grid, int frames, bool& isStart);
    void acceptLoopSwaps();
    void acceptArms();
    void fireStrikes(int frames);
    void dropStaleArm(Slot& slot, uint32_t requested);
    void giveBackAll(Voice& voice);
    void applySettledLoop(Slot& slot);
    void retire(Slot& slot);
    void giveBack(SampleHold* hold);

    int m_slotCount;
    std::atomic<int> m_sampleRate;
    int m_fadeInFrames;
    int m_fadeOutFrames;
    int m_gainRampFrames;
    std::unique_ptr<Slot[]> m_slots;
    SpscQueue<StartCommand, StartQueueCapacity> m_starts;
    SpscQueue<LoopSwapCommand, LoopSwapQueueCapacity> m_loopSwaps;
    SpscQueue<ArmCommand, ArmQueueCapacity> m_arms;
    SpscQueue<NoteStrike, StrikeQueueCapacity> m_strikes;
    SpscQueue<SampleHold*, ReturnQueueCapacity> m_returns;
    std::atomic<uint64_t> m_framesRendered{0};
    std::atomic<uint64_t> m_skippedFrames{0};
    std::atomic<uint64_t> m_starvedFrames{0};
    std::atomic<uint64_t> m_clippedSamples{0};
    std::atomic<uint64_t> m_lostHolds{0};
    std::atomic<int> m_activeVoices{0};
    std::atomic<int> m_waitingStarts{0};
    std::atomic<MixTap*> m_tap{nullptr};
    std::atomic<bool> m_strikesHeld{false};
    BeatClock m_clock;
};

}  // namespace pad
