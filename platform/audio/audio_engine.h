#pragma once
// The sound engine behind the players: one output stream, a slot (voice) per player, samples decoded off the UI
// thread. Members are called from the UI thread unless they say otherwise.

#include <functional>
#include <memory>
#include <string>

namespace pad {

class AudioDevice;
class Mixer;
class SampleLoader;

class AudioEngine {
public:
    static constexpr int DefaultSlots = 18;

    // Plays through the given device (an SDL stream, the silent clock, or a manual device in tests).
    AudioEngine(std::unique_ptr<AudioDevice> device, int slots = DefaultSlots);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The default output of the desktop; when none opens, a silent clock of its own keeps samples starting and
    // ending, and one line on standard error says why there is no sound. A lost output is opened again when it is
    // back (see ReconnectingOutput).
    // `first` is tried before the desktop's output, once, at start (see ReconnectingOutput::FirstChoice).
    static std::unique_ptr<AudioEngine> openDefaultOutput(
        int slots = DefaultSlots,
        const std::function<std::unique_ptr<AudioDevice>(std::string& why)>& first = {});

    int slots() const;
    int sampleRate() const;
    AudioDevice& device() { return *m_device; }

    // Starts the file on a slot from its beginning, replacing what the slot played; returns at once.
    void start(int slot, const std::string& path);
    // Fades the slot out over a few milliseconds.
    void stop(int slot);
    // Linear gains per channel, applied with a short ramp.
    void setGains(int slot, float left, float right);
    void setLoop(int slot, bool loop);
    // True from start until the slot's sample ended by itself or could not be played.
    bool isPlaying(int slot) const;

    // Diagnostics for tests and benchmarks.
    Mixer& mixer() { return *m_mixer; }
    SampleLoader& loader() { return *m_loader; }

private:
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<SampleLoader> m_loader;
    std::unique_ptr<AudioDevice> m_device;
};

}  // namespace pad
