// SPDX-License-Identifier: GPL-3.0-or-later
// The pitched sounds of the kit: bass, chords, stabs, arpeggio and lead, all over the four-bar progression.

#include <array>
#include <cstdint>

#include "tools/kit/kit_sounds.h"
#include "tools/kit/music.h"
#include "tools/kit/reverb.h"
#include "tools/kit/stereo_delay.h"
#include "tools/kit/synth_voices.h"

namespace pad::kit {
namespace {

// Echoes a dotted eighth apart (three sixteenths), then a reverb over both.
Effects echoAndHall(double feedback, double echoWet, double size, double hallWet)
{
    return [=](StereoBuffer& buffer) {
        StereoDelay delay(stepFrame(3.0), feedback, echoWet);
        delay.process(buffer);
        Reverb reverb(size, 0.5, hallWet);
        reverb.process(buffer);
    };
}

double stepSeconds(double steps)
{
    return steps * kFramesPerStep / kSampleRate;
}

}  // namespace

StereoBuffer renderSubHit(const KitSound& sound)
{
    StereoBuffer dry(sound.frames());
    dry.addMono(subHitNote(33, sound.length), 0, 1.0f, 0.0f, false);
    return finishedOneShot(sound, dry, nullptr, 0.35);
}

StereoBuffer renderChordStab(const KitSound& sound)
{
    // Am9 spread over two octaves, each voice placed a little apart.
    constexpr std::array<int, 6> notes = {45, 57, 60, 64, 67, 71};
    constexpr std::array<float, 6> pans = {0.0f, -0.4f, 0.3f, -0.2f, 0.45f, -0.5f};
    StereoBuffer dry(sound.frames());
    for (std::size_t v = 0; v < notes.size(); ++v)
        dry.addMono(superSawNote(notes[v], 0.9, 70 + static_cast<std::uint32_t>(v)), 0, 0.5f, pans[v], false);
    return finishedOneShot(sound, dry, echoAndHall(0.35, 0.4, 0.6, 0.25), 0.6);
}

StereoBuffer renderBassLine(const KitSound& sound)
{
    // One bar of sixteenths: (step, semitones above the root, length in steps); the last note releases before
    // the bar line, so each bar starts clean.
    struct Hit {
        double step;
        int interval;
        double steps;
    };
    constexpr std::array<Hit, 7> pattern = {
        {{0, 0, 2}, {3, 0, 1}, {6, 12, 1}, {8, 0, 2}, {11, 0, 1}, {12, 7, 2}, {14, 12, 1.6}}};
    StereoBuffer dry(sound.frames());
    for (std::size_t bar = 0; bar < 4; ++bar) {
        for (const Hit& hit : pattern) {
            const Mono note = bassNote(kProgression[bar].bass + 12 + hit.interval, stepSeconds(hit.steps) * 0.85);
            dry.addMono(note, bar * kFramesPerBar + stepFrame(hit.step), hit.interval ? 0.8f : 1.0f, 0.0f, true);
        }
    }
    return finishedLoop(sound, dry, nullptr, 0.0);
}

StereoBuffer renderArpeggio(const KitSound& sound)
{
    constexpr std::array<int, 16> order = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1};
    StereoBuffer dry(sound.frames());
    for (std::size_t bar = 0; bar < 4; ++bar) {
        const Chord& chord = kProgression[bar];
        const std::array<int, 5> tones = {chord.notes[0] + 12, chord.notes[1] + 12, chord.notes[2] + 12,
                                          chord.notes[3] + 12, chord.notes[0] + 24};
        for (int step = 0; step < 16; ++step) {
            const Mono note = pluckNote(tones[order[step]], static_cast<std::uint32_t>(200 + bar * 16 + step));
            const float accent = step % 4 == 0 ? 1.0f : 0.7f;
            dry.addMono(note, bar * kFramesPerBar + stepFrame(step), accent, step % 2 ? 0.3f : -0.3f, true);
        }
    }
    return finishedLoop(sound, dry, echoAndHall(0.4, 0.35, 0.7, 0.18), 0.6);
}

StereoBuffer renderOrganStabs(const KitSound& sound)
{
    StereoBuffer dry(sound.frames());
    constexpr std::array<float, 4> pans = {-0.35f, 0.15f, -0.1f, 0.35f};
    for (std::size_t bar = 0; bar < 4; ++bar) {
        for (double step : {2.0, 6.0, 10.0, 14.0}) {
            for (std::size_t v = 0; v < 4; ++v) {
                const Mono note = organNote(kProgression[bar].notes[v], 0.11);
                dry.addMono(note, bar * kFramesPerBar + stepFrame(step), 0.5f, pans[v], true);
            }
        }
    }
    return finishedLoop(
        sound, dry, [](StereoBuffer& buffer) { Reverb(0.5, 0.5, 0.22).process(buffer); }, 0.0);
}

StereoBuffer renderLead(const KitSound& sound)
{
    struct Note {
        double step;  // from the start of the loop
        int midi;
        double steps;
    };
    // A minor, answering itself every two bars; the fourth bar rests from its last beat to breathe.
    constexpr std::array<Note, 23> melody = {{
        {0, 76, 3},  {3, 72, 3},  {6, 69, 2},  {8, 72, 2},  {10, 76, 2}, {12, 79, 4}, {16, 81, 3}, {19, 79, 3},
        {22, 76, 2}, {24, 72, 4}, {28, 74, 2}, {30, 76, 2}, {32, 79, 3}, {35, 76, 3}, {38, 72, 2}, {40, 71, 2},
        {42, 72, 2}, {44, 76, 4}, {48, 74, 3}, {51, 71, 3}, {54, 67, 2}, {56, 69, 3}, {59, 71, 1},
    }};
    StereoBuffer dry(sound.frames());
    for (std::size_t n = 0; n < melody.size(); ++n) {
        const Note& note = melody[n];
        const Mono voice = leadNote(note.midi, stepSeconds(note.steps) * 0.9, static_cast<std::uint32_t>(300 + n));
        dry.addMono(voice, stepFrame(note.step), 1.0f, 0.0f, true);
    }
    return finishedLoop(sound, dry, echoAndHall(0.3, 0.3, 0.7, 0.18), 0.0);
}

StereoBuffer renderChordBed(const KitSound& sound)
{
    StereoBuffer dry(sound.frames());
    const double gate = static_cast<double>(kFramesPerBar) / kSampleRate;
    for (std::size_t bar = 0; bar < 4; ++bar) {
        const Chord& chord = kProgression[bar];
        const std::array<int, 5> notes = {chord.bass + 12, chord.notes[0], chord.notes[1], chord.notes[2],
                                          chord.notes[3]};
        for (std::size_t v = 0; v < notes.size(); ++v) {
            // Two voices a note, panned apart with their own detune: a wide bed with a still centre.
            const auto seed = static_cast<std::uint32_t>(400 + bar * 10 + v);
            const std::size_t at = bar * kFramesPerBar;
            dry.addMono(padNote(notes[v], gate, 9.0, seed), at, 0.4f, -0.7f, true);
            dry.addMono(padNote(notes[v], gate, 12.0, seed + 1000), at, 0.4f, 0.7f, true);
        }
    }
    return finishedLoop(
        sound, dry, [](StereoBuffer& buffer) { Reverb(0.85, 0.55, 0.35).process(buffer); }, 0.7);
}

}  // namespace pad::kit
