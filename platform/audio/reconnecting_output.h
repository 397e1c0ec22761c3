#pragma once
// The desktop's output, kept alive: when the sound server goes away (killed, restarted, a device unplugged) the mix
// goes on on a silent clock, so pads still end and the panel stays true, and the output is opened again as soon as
// the server is back, without a restart of the program. The same happens when no output opened at start.
// The output is a PulseAudio stream where a pulse server runs (PulseAudio, PipeWire), SDL's default otherwise; a
// stream that can rest is rested after a second with nothing playing and woken by the next start.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/audio_device.h"

namespace pad {

class ReconnectingOutput : public AudioDevice {
public:
    // An output tried before the others, once, at start (JACK's); nullptr with a reason when it is not there. The
    // engine then runs at its rate. Once it is lost, the others take over as usual.
    using FirstChoice = std::function<std::unique_ptr<AudioDevice>(std::string& why)>;

    // [UI] Every member but the [any] ones; its own supervisor thread watches and swaps the inner device.
    // Tries the real output once at once; says on standard error why there is no sound if it fails.
    ReconnectingOutput(int rate, int period, const FirstChoice& first = {});
    ~ReconnectingOutput() override;

    int sampleRate() const override { return m_rate; }  // [any]
    int periodFrames() const override;
    void start(Mixer& mixer) override;
    void stop() override;
    std::string describe() const override;
    void wake() override;
    uint64_t underruns() const override;  // [any]

    // [any] True while the real output plays (false on the silent clock).
    bool sounding() const { return m_sounding.load(); }
    // [any] True while the output rests because nothing plays.
    bool resting() const { return m_resting.load(); }

private:
    void supervise();
    std::unique_ptr<AudioDevice> openReal(bool allowRateChange, std::string& error);
    void restIfIdle();
    void switchTo(std::unique_ptr<AudioDevice> next);

    int m_rate;
    int m_period;
    Mixer* m_mixer = nullptr;

    mutable std::mutex m_mutex;  // the supervisor and the UI thread; never the audio thread
    std::condition_variable m_wake;
    std::unique_ptr<AudioDevice> m_current;
    std::unique_ptr<AudioDevice> m_pendingReal;  // opened before start()
    bool m_stopping = false;
    std::atomic<bool> m_sounding{false};
    std::atomic<bool> m_resting{false};
    std::atomic<int64_t> m_lastWakeNs{0};
    uint64_t m_pastUnderruns = 0;  // of the outputs already closed; under m_mutex
    std::thread m_supervisor;
};

}  // namespace pad
