// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound engine behind the players: one output stream, a slot (voice) per player, samples decoded off the UI
// thread. Thread words as in platform/threads.h; the UI thread is the one that made the engine, and in debug builds
// a UI-side call from any other ends the program.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/output_kind.h"
#include "platform/audio/voice.h"
#include "platform/threads.h"

namespace pad {

class AudioDevice;
class VoiceMixer;
class SampleLoader;

class AudioEngine {
public:
    static constexpr int DefaultSlots = 18;

    // [UI] Plays through the given device (an SDL stream, the silent clock, or a manual device in tests).
    AudioEngine(std::unique_ptr<AudioDevice> device, int slots = DefaultSlots);
    // [UI] Stops the device, then frees every sample; prints the end-of-run line when something went wrong.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // [UI] The default output of the desktop; when none opens, a silent clock of its own keeps samples starting
    // and ending, and one line on standard error says why there is no sound. A lost output is opened again when it
    // is back (see ReconnectingOutput). The stream runs at the default sink's own rate. period 0: 128 frames,
    // raised to 256 and then 512 after repeated underruns; a period given is kept, whatever happens.
    // `first` is tried before the desktop's output, once, at start (see ReconnectingOutput::FirstChoice); `output`
    // is the desktop output tried before the others.
    static std::unique_ptr<AudioEngine> openDefaultOutput(
        int slots = DefaultSlots, int period = 0,
        const std::function<std::unique_ptr<AudioDevice>(std::string& why)>& first = {},
        OutputKind output = OutputKind::Auto);

    // [any] Fixed for the engine's life.
    int slots() const;
    int sampleRate() const;
    // [UI]
    AudioDevice& device() { return *m_device; }

    // [UI] Starts the file on a slot from its beginning, replacing what the slot played; returns at once with the
    // start's generation. The terms (loop, the start's own gain) hold for that start alone.
    uint32_t start(int slot, const std::string& path, StartTerms terms = {});
    // [UI] Fades the slot out over a few milliseconds.
    void stop(int slot);

    // Armed starts: a start made ready on an idle slot, which a note-on fires on the audio thread (strike) in the
    // render that follows it, before the UI hears of the note. The UI then takes it as its own: its next start() of
    // the same file at once returns the fired generation instead of starting again; any other start or stop of the
    // slot ends it. Volume and balance are the slot's gains, heard live; the note gives the start's gain.
    // [UI] Arms the slot's next start for `note` (0..127), once its file is decoded; an arm already made for the
    // same next generation, note, file and loop flag is kept. Not while a fired start waits to be taken.
    void arm(int slot, int note, const std::string& path, bool loop);
    // [UI] Ends the slot's arm, if any, without touching what it plays (a fading voice fades on).
    void disarm(int slot);
    // [UI] A note fired the slot's armed start, and no start() has taken it yet.
    bool fired(int slot) const;
    // [UI] Stops the slot's start that `note` fired, if no start() has taken it: the UI did not mean to play it
    // after all (the note was learnt, say). A start fired by another note is left to that note.
    void dropUnadopted(int slot, int note);
    // [one MIDI thread] The note-on for the armed starts; `frame` is its place in the period that brought it,
    // `sequence` its number among the input's note-ons (from 1).
    void strike(int note, int velocity, uint32_t frame, uint32_t sequence);
    // [UI] While held, strikes fire nothing (see VoiceMixer::holdStrikes); their notes start pads as clicks do.
    void holdStrikes(bool held);
    // [UI] The note-on `sequence` has reached the UI: arms made from now on are not for it, or any before it.
    void noteHandled(uint32_t sequence) { m_handledNotes = sequence; }
    // [UI] Ends what the slot plays at the clock's `beat` (to the frame), unless a start or stop comes first.
    void stopAt(int slot, double beat, double quantum);
    // [UI] The generation whose first frame has been mixed: a start that waits for its beat has begun once this
    // reaches the generation start() gave.
    uint32_t startedGeneration(int slot) const;

    // [UI] The clock that starts with terms.atBeat and stopAt keep to: its tempo (BeatClock::MinTempo..MaxTempo)
    // and the beat it has reached, for finding the next boundary.
    void setTempo(double bpm);
    double tempo() const;
    double beatNow() const;
    // [UI] Linear gains per channel, applied with a short ramp.
    void setGains(int slot, float left, float right);
    // [UI] Gives the start `generation` another loop flag, for a caller that sets the mode just after the start.
    void settleLoop(int slot, uint32_t generation, bool loop);
    // [UI] True from start until the slot's sample ended by itself or could not be played.
    bool isPlaying(int slot) const;

    // [UI] Loops that follow the tempo (off at first): a looping start plays its sample stretched, pitch kept, to
    // its length in whole beats at the stretch tempo, counted at the tempo the slot's file was given at. Stretching
    // runs on the loader thread; a loop playing when this or the tempo changes takes its new length at its next
    // turn, and keeps its old one until the new one is ready. Off: every sample plays as decoded.
    void setLoopsFollowTempo(bool on);
    bool loopsFollowTempo() const { return m_followTempo; }
    // [UI] The tempo now, in beats per minute (kept within 20..300; 120 at first, the default kit's).
    void setStretchTempo(double bpm);
    double stretchTempo() const { return m_stretchTempo; }
    // [UI] The tempo a slot's file was given at, which counts its loop's beats: for the first file a slot plays
    // (the default kit's, or the stored pad bank's, given at start-up) the start tempo; for a later, different
    // file the stretch tempo in force at the start that brought it.
    double assignedTempo(int slot) const;
    // [UI] The tempo the pads' files were made for at start-up: 120 at first, the default kit's.
    void setStartTempo(double bpm);

    // [UI] Diagnostics for tests and benchmarks; the members of each say their own threads.
    VoiceMixer& voiceMixer() { return *m_voiceMixer; }
    SampleLoader& loader() { return *m_loader; }

private:
    UiThreadCheck m_ui;
    std::unique_ptr<VoiceMixer> m_voiceMixer;
    std::unique_ptr<SampleLoader> m_loader;
    std::unique_ptr<AudioDevice> m_device;
    bool m_followTempo = false;
    double m_stretchTempo;
    double m_startTempo;
    // Per slot: the path of its last start, and the stretch tempo when that path was new.
    std::vector<std::string> m_slotPaths;
    std::vector<double> m_slotTempi;
    // Per slot: the last arm asked for (generation 0: none).
    struct ArmedStart {
        uint32_t generation = 0;
        int note = -1;
        std::string path;
        bool loop = false;
    };
    std::vector<ArmedStart> m_armed;
    uint32_t m_handledNotes = 0;
};

}  // namespace pad
