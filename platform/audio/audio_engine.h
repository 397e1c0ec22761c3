#pragma once
// The sound engine behind the players: one output stream, a slot (voice) per player, samples decoded off the UI
// thread. Thread words as in platform/threads.h; the UI thread is the one that made the engine, and in debug builds
// a UI-side call from any other ends the program.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
    // [UI] Linear gains per channel, applied with a short ramp.
    void setGains(int slot, float left, float right);
    // [UI] Gives the start `generation` another loop flag, for a caller that sets the mode just after the start.
    void settleLoop(int slot, uint32_t generation, bool loop);
    // [UI] True from start until the slot's sample ended by itself or could not be played.
    bool isPlaying(int slot) const;

    // [UI] Diagnostics for tests and benchmarks; the members of each say their own threads.
    VoiceMixer& voiceMixer() { return *m_voiceMixer; }
    SampleLoader& loader() { return *m_loader; }

private:
    UiThreadCheck m_ui;
    std::unique_ptr<VoiceMixer> m_voiceMixer;
    std::unique_ptr<SampleLoader> m_loader;
    std::unique_ptr<AudioDevice> m_device;
};

}  // namespace pad
