// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's output, kept alive: when the sound server goes away (killed, restarted, a device unplugged) the mix
// goes on on a silent clock, so pads still end and the panel stays true, and the output is opened again as soon as
// the server is back, without a restart of the program. The same happens when no output opened at start.
// The output is a node of PipeWire's graph where its daemon runs, a PulseAudio stream where a pulse server runs, SDL's
// default otherwise (the kind the player asked for first); a stream that can rest is rested after ten seconds with
// nothing playing and woken by the next start.
// Repeated underruns that a player could hear raise the period step by step, unless the player fixed the period;
// which ones count is UnderrunPolicy's, whatever the device.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/output_kind.h"
#include "platform/audio/underrun_policy.h"

namespace pad {

struct OutputChoice {
    int period = 128;     // frames asked for at first
    bool stepUp = true;   // raise the period after repeated underruns (false: the player fixed it)
    int maxPeriod = 512;  // the last step
    // Tried before the other desktop outputs, at start and at every reopen (JACK's goes through FirstChoice).
    OutputKind first = OutputKind::Auto;
    // Silence this long (nothing playing, no start) rests the stream. A pause between phrases keeps it running: a
    // start on a resting stream waits for the server to take it back: 1 ms more on a pulse server, 4-6 ms on PipeWire.
    std::chrono::milliseconds restAfter = std::chrono::seconds(10);
};

class ReconnectingOutput : public AudioDevice {
public:
    // An output tried before the others, once, at start (JACK's); nullptr with a reason when it is not there. The
    // engine then runs at its rate. Once it is lost, the others take over as usual.
    using FirstChoice = std::function<std::unique_ptr<AudioDevice>(std::string& why)>;

    // [UI] Every member but the [any] ones; its own supervisor thread watches and swaps the inner device.
    // One life of the output, as one value: what plays the mix now.
    enum class State {
        Pending,   // the real output is open, start() has not come yet
        Real,      // the real output plays the mix
        Resting,   // the real output is open but rests: nothing plays
        Silent,    // the silent clock plays the mix; the real output is tried again every second
        Stopping,  // stop() has begun: nothing is opened any more
    };

    // Tries `first` (a JACK output, say), then the real output, once at once, at the sink's own rate; says on
    // standard error why there is no sound if none opens (the silent clock then runs at 44.1 kHz, the default kit's
    // rate). `first` is tried at start only: a lost output comes back as the desktop's.
    explicit ReconnectingOutput(OutputChoice choice, const FirstChoice& first = {});
    ~ReconnectingOutput() override;

    int sampleRate() const override { return m_rate.load(); }  // [any]
    int periodFrames() const override;
    void start(VoiceMixer& mixer) override;
    // Returns at once even while a hung server holds an open up: the open gives up when it sees stop() began.
    void stop() override;
    std::string describe() const override;
    void wake() override;
    // [any] The underruns a player could hear, of every output so far; unheardUnderruns() the others (the stream
    // ran dry while nothing sounded, or as it went to rest or woke).
    uint64_t underruns() const override { return m_heard.load(); }
    uint64_t unheardUnderruns() const { return m_unheard.load(); }

    // [any]
    State state() const { return m_state.load(); }
    bool sounding() const
    {
        const State s = state();
        return s == State::Real || s == State::Resting;
    }
    bool resting() const { return state() == State::Resting; }

private:
    void supervise();
    // The real outputs in the order they are tried, but `skip`; null with the reason when none opens. Add a new kind
    // here. sink: where a pulse stream goes, empty for the default.
    std::unique_ptr<AudioDevice> openReal(int rate, const std::string& sink, std::string& error,
                                          OutputKind skip = OutputKind::Auto);
    // One kind; pulseAnswered: a pulse server answered (though it may have given no stream).
    std::unique_ptr<AudioDevice> openKind(OutputKind kind, int rate, const std::string& sink, std::string& error,
                                          bool& pulseAnswered);
    void restIfIdle();
    void stepUpIfUnderrun();
    bool lookAtUnderruns();
    void switchTo(std::unique_ptr<AudioDevice> next, State state);

    OutputChoice m_choice;
    std::atomic<int> m_rate{0};    // the mix's rate: the real output's, or the fallback's on the silent clock
    std::atomic<int> m_period{0};  // frames asked for; raised by the steps
    VoiceMixer* m_mixer = nullptr;
    std::atomic<State> m_state{State::Silent};
    std::atomic<bool> m_cancel{false};  // stop() has begun; an open in progress gives up

    mutable std::mutex m_mutex;  // the supervisor and the UI thread; never the audio thread
    std::condition_variable m_wake;
    std::unique_ptr<AudioDevice> m_current;  // Pending: the real output not yet started
    std::atomic<int64_t> m_lastWakeNs{0};
    int64_t m_lastBusyNs = 0;  // supervisor: its last look that found something playing
    // The stream went to rest or woke from it since the supervisor's last look at the underruns.
    std::atomic<bool> m_restChanged{false};

    // Under m_mutex: which underruns count, and whether the period steps up.
    UnderrunPolicy m_policy;
    int64_t m_lastLookNs = 0;
    bool m_soundedAtLastLook = false;
    std::atomic<uint64_t> m_heard{0};
    std::atomic<uint64_t> m_unheard{0};
    // Supervisor only: a sink rate that a reopen did not reach (the server gave another); not tried again.
    int m_unreachedRate = 0;
    std::thread m_supervisor;
};

}  // namespace pad
