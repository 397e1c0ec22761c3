// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_device.h"
#include "platform/audio/mix_tap.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample_loader.h"
#include "platform/audio/reconnecting_output.h"
#include "platform/audio/tempo_fit.h"

namespace pad {

namespace {

// About 3 ms at 44.1 kHz: a pad sounds as the click lands. Raised by steps where the machine does not keep up.
constexpr int PreferredPeriod = 128;
constexpr int LastStepPeriod = 512;
// The same limits as BeatClock's, so the stretch tempo and the clock's tempo clamp alike.
constexpr double MinTempo = 20.0;
constexpr double MaxTempo = 300.0;

}  // namespace

// Members are built in the order the header declares them, so the mixer reads the device's rate
// while `device` still holds it; declaring m_device before m_voiceMixer would move the pointer
// away first.
AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device, int slots)
    : m_voiceMixer(std::make_unique<VoiceMixer>(slots, device->sampleRate())),
      m_loader(std::make_unique<SampleLoader>(*m_voiceMixer)),
      m_device(std::move(device)),
      m_stretchTempo(TempoFit::DefaultBpm),
      m_startTempo(TempoFit::DefaultBpm),
      m_slotPaths(static_cast<std::size_t>(slots)),
      m_slotTempi(static_cast<std::size_t>(slots), TempoFit::DefaultBpm),
      m_armed(static_cast<std::size_t>(slots))
{
    // Comes last because the device's thread may call render() from here on, and the mixer must be
    // complete by then.
    m_device->start(*m_voiceMixer);
}

AudioEngine::~AudioEngine()
{
    m_ui.check("AudioEngine::~AudioEngine");
    // No render may run while the loader frees the samples the mixer still holds.
    m_device->stop();
    // Taken off only after the device has stopped, when no render can be passing frames to the
    // tap.
    m_voiceMixer->setTap(nullptr);
    m_loader->shutdown();
    // A dropout is the one fault a player hears but cannot see: say it once, when the program ends.
    const uint64_t underruns = m_device->underruns();
    const uint64_t waited = m_voiceMixer->starvedFrames();
    const uint64_t lost = m_voiceMixer->lostHolds();
    if (underruns > 0 || waited > 0 || lost > 0)
        std::fprintf(stderr,
                     "padsampler: %llu output underruns, %llu frames waited for decoding, %llu samples not given back "
                     "during this run\n",
                     static_cast<unsigned long long>(underruns), static_cast<unsigned long long>(waited),
                     static_cast<unsigned long long>(lost));
}

std::unique_ptr<AudioEngine> AudioEngine::openDefaultOutput(
    int slots, int period, const std::function<std::unique_ptr<AudioDevice>(std::string& why)>& first,
    OutputKind output)
{
    OutputChoice choice;
    choice.period = period > 0 ? period : PreferredPeriod;
    choice.stepUp = period <= 0;
    choice.maxPeriod = LastStepPeriod;
    choice.first = output;
    auto engine = std::make_unique<AudioEngine>(std::make_unique<ReconnectingOutput>(choice, first), slots);
    // The recorder can take what this engine plays (see MixTap).
    engine->voiceMixer().setTap(&MixTap::program());
    return engine;
}

int AudioEngine::slots() const
{
    return m_voiceMixer->slots();
}

int AudioEngine::sampleRate() const
{
    return m_voiceMixer->sampleRate();
}

uint32_t AudioEngine::start(int slot, const std::string& path, StartTerms terms)
{
    m_ui.check("AudioEngine::start");
    const auto index = static_cast<std::size_t>(slot);
    // A start adopts the fired voice only if it is meant for now (atBeat below 0), names the armed
    // file and would get the very generation that was armed. Otherwise it begins a start of its
    // own.
    ArmedStart& armed = m_armed[index];
    // The note that fired the arm has come to the UI as a press: the voice already plays, from the note's frame.
    const bool adopt = m_voiceMixer->fired(slot) && terms.atBeat < 0.0 && path == armed.path &&
                       m_voiceMixer->nextGeneration(slot) == armed.generation;
    // Cleared only once `adopt` has been worked out from it, since `armed` refers to the stored
    // entry. Adopted or not, the start uses the arm up.
    armed = {};
    const uint32_t generation = adopt ? m_voiceMixer->adoptFired(slot) : m_voiceMixer->beginStart(slot);
    // Done for adopted starts too, so the slot's tempo stays right. With a start tempo of 120 and
    // a stretch tempo of 140, the slot's first file is counted at 120 and a different one later at
    // 140; starting that one again at 150 keeps 140.
    if (path != m_slotPaths[index]) {
        m_slotTempi[index] = m_slotPaths[index].empty() ? m_startTempo : m_stretchTempo;
        m_slotPaths[index] = path;
    }
    if (adopt)
        return generation;
    // An adopted start has returned by now, its voice already sounding; this one still needs a
    // device that asks for frames, which a resting one may not.
    m_device->wake();
    m_loader->request(slot, generation, path, terms, m_slotTempi[index]);
    return generation;
}

void AudioEngine::arm(int slot, int note, const std::string& path, bool loop)
{
    m_ui.check("AudioEngine::arm");
    // While a fired start waits, m_armed must keep its note, path and generation: start() compares
    // them to adopt it, and dropUnadopted() looks at the note.
    if (note < 0 || note > 127 || m_voiceMixer->fired(slot))
        return;
    // A loop that follows the tempo starts at its stretched length, which only a start through the loader has.
    if (loop && m_followTempo)
        return disarm(slot);
    // An arm belongs to the slot's next generation, so an entry left from before a later start no
    // longer matches and counts as none.
    ArmedStart wanted{m_voiceMixer->nextGeneration(slot), note, path, loop};
    ArmedStart& armed = m_armed[static_cast<std::size_t>(slot)];
    if (armed.generation == wanted.generation && armed.note == note && armed.path == path && armed.loop == loop)
        return;
    // The arm before, for the same generation, would still fire: the new one is for the generation after.
    if (armed.generation == wanted.generation) {
        // With note 36 armed for generation 5, arming note 38 ends the arm for 5 and then reads
        // the next generation again, so the two arms cannot share a number.
        m_voiceMixer->disarm(slot);
        wanted.generation = m_voiceMixer->nextGeneration(slot);
    }
    armed = wanted;
    m_loader->arm(slot, armed.generation, note, path, StartTerms{loop, 1.0f}, m_handledNotes);
}

void AudioEngine::disarm(int slot)
{
    m_ui.check("AudioEngine::disarm");
    ArmedStart& armed = m_armed[static_cast<std::size_t>(slot)];
    // An entry whose generation is no longer the next one has been overtaken by a start, so the
    // mixer is left alone and only the record is cleared.
    if (armed.generation != 0 && armed.generation == m_voiceMixer->nextGeneration(slot))
        m_voiceMixer->disarm(slot);
    armed = {};
}

bool AudioEngine::fired(int slot) const
{
    m_ui.check("AudioEngine::fired");
    return m_voiceMixer->fired(slot);
}

void AudioEngine::dropUnadopted(int slot, int note)
{
    m_ui.check("AudioEngine::dropUnadopted");
    // The entry still describes the arm that fired, because arm() changes nothing until the fired
    // start is taken or stopped.
    if (m_voiceMixer->fired(slot) && m_armed[static_cast<std::size_t>(slot)].note == note)
        stop(slot);
}

void AudioEngine::holdStrikes(bool held)
{
    m_ui.check("AudioEngine::holdStrikes");
    m_voiceMixer->holdStrikes(held);
}

void AudioEngine::strike(int note, int velocity, uint32_t frame, uint32_t sequence)
{
    // Runs off the UI thread, hence no thread check and no use of m_armed, which belongs to the
    // UI. Both values are narrowed to a byte unchecked, so they must already be within MIDI's
    // 0..127.
    m_voiceMixer->strike({static_cast<uint8_t>(note), static_cast<uint8_t>(velocity), frame, sequence});
}

void AudioEngine::setLoopsFollowTempo(bool on)
{
    m_ui.check("AudioEngine::setLoopsFollowTempo");
    if (on == m_followTempo)
        return;
    m_followTempo = on;
    m_loader->setLoopTempo(m_followTempo, m_stretchTempo);
    // Loops armed before the switch were made ready at their decoded length, so they are dropped;
    // armed one-shots stay. Switching off has nothing to drop, as arm() makes no loop arms while
    // following.
    for (int slot = 0; slot < slots(); ++slot)
        if (on && m_armed[static_cast<std::size_t>(slot)].loop)
            disarm(slot);
}

void AudioEngine::setStretchTempo(double bpm)
{
    m_ui.check("AudioEngine::setStretchTempo");
    // A NaN would pass through std::clamp and compare unequal to everything; infinities are
    // ignored too, not clamped.
    if (!std::isfinite(bpm))
        return;
    bpm = std::clamp(bpm, MinTempo, MaxTempo);
    // Compared after clamping: 400 and then 500 both become 300, and the second asks for no new
    // stretch.
    if (bpm == m_stretchTempo)
        return;
    m_stretchTempo = bpm;
    // Off, the tempo only counts the beats of files given from now on: nothing to stretch.
    if (m_followTempo)
        m_loader->setLoopTempo(m_followTempo, m_stretchTempo);
}

// Read by start() when a slot gets its first file, so it must be set before those starts; slots
// that already have a file keep their tempo.
void AudioEngine::setStartTempo(double bpm)
{
    m_ui.check("AudioEngine::setStartTempo");
    if (std::isfinite(bpm))
        m_startTempo = std::clamp(bpm, MinTempo, MaxTempo);
}

double AudioEngine::assignedTempo(int slot) const
{
    m_ui.check("AudioEngine::assignedTempo");
    return m_slotTempi[static_cast<std::size_t>(slot)];
}

void AudioEngine::stop(int slot)
{
    m_ui.check("AudioEngine::stop");
    m_armed[static_cast<std::size_t>(slot)] = {};
    m_voiceMixer->stop(slot);
}

void AudioEngine::stopAt(int slot, double beat, double quantum)
{
    m_ui.check("AudioEngine::stopAt");
    // The stop is tied to the generation requested at this moment, which is how a start made
    // before the beat arrives is told apart from the one to be ended.
    m_voiceMixer->stopAt(slot, m_voiceMixer->requestedGeneration(slot), beat, quantum);
}

uint32_t AudioEngine::startedGeneration(int slot) const
{
    return m_voiceMixer->startedGeneration(slot);
}

void AudioEngine::setTempo(double bpm)
{
    m_ui.check("AudioEngine::setTempo");
    // Moves the beat grid only; the length of following loops changes through setStretchTempo().
    m_voiceMixer->clock().setTempo(bpm);
}

double AudioEngine::tempo() const
{
    return m_voiceMixer->clock().tempo();
}

double AudioEngine::beatNow() const
{
    // Advances in steps of one rendered period: at 120 beats per minute, 48 kHz and 128 frames, a
    // beat is 24000 frames and each step about 0.005 beat.
    return m_voiceMixer->clock().beatNow();
}

void AudioEngine::setGains(int slot, float left, float right)
{
    m_ui.check("AudioEngine::setGains");
    m_voiceMixer->setGains(slot, {left, right});
}

void AudioEngine::settleLoop(int slot, uint32_t generation, bool loop)
{
    m_ui.check("AudioEngine::settleLoop");
    m_voiceMixer->settleLoop(slot, generation, loop);
}

bool AudioEngine::isPlaying(int slot) const
{
    m_ui.check("AudioEngine::isPlaying");
    return m_voiceMixer->isPlaying(slot);
}

}  // namespace pad
