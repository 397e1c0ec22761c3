// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/reconnecting_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <iterator>
#include <cstdio>

#include "platform/audio/voice_mixer.h"
#include "platform/audio/pipewire_output.h"
#include "platform/audio/pulse_output.h"
#include "platform/audio/sdl_device.h"
#include "platform/audio/silent_clock_device.h"

namespace pad {

namespace {

constexpr auto CheckEvery = std::chrono::milliseconds(250);
constexpr auto RetryEvery = std::chrono::seconds(1);
// Heard underruns three times within half a minute raise the period one step: one dropout is a hiccup of the
// machine, a few in half a minute mean the period is too small for it.
constexpr UnderrunPolicy::Settings StepPolicy{3, std::chrono::seconds(30), std::chrono::milliseconds(100)};
// Without a sink to ask (the silent clock, SDL), the mix runs at the default kit's rate: nothing to convert there.
constexpr int FallbackRate = 44100;
// SDL's pulse driver drops out below this; it is the fallback, so it gets the period that held there.
constexpr int SdlMinPeriod = 256;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ALSA's library prints its own lines for every device it fails to open (eight for a machine without a card, again at
// every retry, and at every master-volume change). The program says once, itself, why there is no sound, and the
// volume fails silently, so ALSA's own lines are dropped for the whole process.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void say(const std::string& line)
{
    std::fprintf(stderr, "padsampler: %s\n", line.c_str());
}

const char* nameOf(OutputKind kind)
{
    switch (kind) {
    case OutputKind::Jack:
        return "jack";
    case OutputKind::PipeWire:
        return "pipewire";
    case OutputKind::Pulse:
        return "pulse";
    case OutputKind::Sdl:
        return "sdl";
    case OutputKind::Auto:
        break;
    }
    return "auto";
}

}  // namespace

// rate 0: the sink's own.
std::unique_ptr<AudioDevice> ReconnectingOutput::openKind(OutputKind kind, int rate, const std::string& sink,
                                                          std::string& error, bool& pulseAnswered)
{
    const int period = m_period.load();
    switch (kind) {
    case OutputKind::PipeWire:
        return PipeWireOutput::open(rate, period, &m_cancel, error);
    case OutputKind::Pulse: {
        bool answered = false;
        auto pulse = PulseOutput::open(rate, period, sink, &m_cancel, error, answered);
        pulseAnswered = pulseAnswered || answered;
        return pulse;
    }
    case OutputKind::Sdl: {
        const int sdlPeriod = m_choice.stepUp ? std::max(period, SdlMinPeriod) : period;
        // SDL converts to the rate asked for when the mix already runs; a fresh engine takes the device's own.
        return SdlDevice::open(rate == 0 ? FallbackRate : rate, sdlPeriod, rate == 0, error);
    }
    case OutputKind::Jack:
    case OutputKind::Auto:
        break;
    }
    return nullptr;
}

// Each kind is tried in turn, the player's first; a new kind of output goes into the order here.
std::unique_ptr<AudioDevice> ReconnectingOutput::openReal(int rate, const std::string& sink, std::string& error,
                                                          OutputKind skip)
{
    OutputKind order[] = {m_choice.first, OutputKind::PipeWire, OutputKind::Pulse, OutputKind::Sdl};
    bool pulseAnswered = false;
    error.clear();
    for (std::size_t i = 0; i < std::size(order); ++i) {
        const OutputKind kind = order[i];
        const bool again = std::find(order, order + i, kind) != order + i;
        // A pulse server that answers but has no sink for us (one unloaded or unplugged) is waited for: SDL would
        // only reach the same server, and its pulse driver crashes when the server has no sink.
        const bool desktop = kind != OutputKind::Auto && kind != OutputKind::Jack;
        if (!desktop || kind == skip || again || (kind == OutputKind::Sdl && pulseAnswered))
            continue;
        std::string why;
        if (auto device = openKind(kind, rate, sink, why, pulseAnswered))
            return device;
        if (m_cancel.load())
            return nullptr;
        if (error.empty() || kind == OutputKind::Sdl)
            error = why;
    }
    return nullptr;
}

ReconnectingOutput::ReconnectingOutput(OutputChoice choice, const FirstChoice& first)
    : m_choice(choice),
      m_period(choice.period),
      m_policy(StepPolicy)
{
    snd_lib_error_set_handler(&quietAlsa);
    std::string error;
    std::unique_ptr<AudioDevice> real = first ? first(error) : nullptr;
    // An output asked for that is not there is said once; the others play rather than none.
    const OutputKind asked = m_choice.first;
    if (!real && asked != OutputKind::Auto && asked != OutputKind::Jack) {
        bool pulseAnswered = false;
        real = openKind(asked, 0, {}, error, pulseAnswered);
        if (!real && !m_cancel.load())
            say(std::string("--output ") + nameOf(asked) + ": " + (error.empty() ? "not there" : error) +
                "; trying the other outputs");
    }
    if (!real)
        real = openReal(0, {}, error, asked);
    if (real) {
        m_rate = real->sampleRate();
        m_current = std::move(real);
        m_state = State::Pending;
    } else {
        m_rate = FallbackRate;
        say("no sound: the audio output did not open (" + (error.empty() ? std::string("no device") : error) +
            "); pads run on a silent clock");
    }
}

ReconnectingOutput::~ReconnectingOutput()
{
    stop();
}

int ReconnectingOutput::periodFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_current ? m_current->periodFrames() : m_period.load();
}

std::string ReconnectingOutput::describe() const
{
    std::lock_guard lock(m_mutex);
    return m_current ? m_current->describe() : "silent clock";
}

void ReconnectingOutput::start(VoiceMixer& mixer)
{
    std::lock_guard lock(m_mutex);
    m_mixer = &mixer;
    m_cancel = false;
    if (m_state.load() == State::Pending) {
        m_state = State::Real;
        m_policy.begin(m_current->underruns(), std::chrono::steady_clock::now());
    } else {
        m_current = std::make_unique<SilentClockDevice>(m_rate.load(), m_period.load());
        m_state = State::Silent;
    }
    m_current->start(mixer);
    m_supervisor = std::thread([this] { supervise(); });
}

void ReconnectingOutput::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_state = State::Stopping;
        m_cancel = true;
    }
    m_wake.notify_all();
    if (m_supervisor.joinable())
        m_supervisor.join();
    std::lock_guard lock(m_mutex);
    if (m_current) {
        m_current->stop();
        lookAtUnderruns();
    }
    m_current.reset();
}

// Supervisor. One device renders at a time: the old one has stopped calling the mixer before the new one starts,
// so the mixer's rate may change in between.
void ReconnectingOutput::switchTo(std::unique_ptr<AudioDevice> next, State state)
{
    std::lock_guard lock(m_mutex);
    if (m_state.load() == State::Stopping)
        return;
    m_current->stop();
    lookAtUnderruns();
    m_current = std::move(next);
    if (m_current->sampleRate() != m_rate.load()) {
        m_mixer->setSampleRate(m_current->sampleRate());
        m_rate = m_current->sampleRate();
    }
    m_policy.begin(m_current->underruns(), std::chrono::steady_clock::now());
    m_restChanged = false;
    m_state = state;
    m_current->start(*m_mixer);
}

void ReconnectingOutput::wake()
{
    m_lastWakeNs.store(nowNs());
    // Either this sees the supervisor's Resting, or the supervisor sees this wake's time (both sequentially
    // consistent), so a start is never left on a resting stream.
    if (m_state.load() != State::Resting)
        return;
    std::lock_guard lock(m_mutex);
    State resting = State::Resting;
    if (m_state.compare_exchange_strong(resting, State::Real)) {
        m_restChanged = true;
        m_current->wake();
    }
}

// Supervisor, with the lock held, on the real output.
void ReconnectingOutput::restIfIdle()
{
    // A take of the mix hears the silence between the pads too, so the stream keeps running while it listens.
    const bool busy = m_mixer->activeVoices() > 0 || m_mixer->pendingStarts() > 0 || m_mixer->waitingStarts() > 0 ||
                      m_mixer->tapListening();
    State resting = State::Resting;
    if (busy) {
        m_lastBusyNs = nowNs();
        if (m_state.compare_exchange_strong(resting, State::Real)) {
            m_restChanged = true;
            m_current->wake();
        }
        return;
    }
    State real = State::Real;
    if (!m_state.compare_exchange_strong(real, State::Resting))
        return;
    const int64_t quietSince = std::max(m_lastWakeNs.load(), m_lastBusyNs);
    if (nowNs() - quietSince < std::chrono::duration_cast<std::chrono::nanoseconds>(m_choice.restAfter).count()) {
        m_state = State::Real;
        return;
    }
    m_restChanged = true;
    m_current->rest();
}

// Supervisor (or stop(), once the supervisor has ended), with the lock held: the underruns since the last look,
// heard or not. True when the policy says the period should step up.
bool ReconnectingOutput::lookAtUnderruns()
{
    const int64_t now = nowNs();
    // A voice sounded at some time since the last look: one played then or plays now, or a start came in between.
    const bool soundsNow = m_mixer && (m_mixer->activeVoices() > 0 || m_mixer->pendingStarts() > 0);
    const bool sounded = soundsNow || m_soundedAtLastLook || m_lastWakeNs.load() > m_lastLookNs;
    m_soundedAtLastLook = soundsNow;
    m_lastLookNs = now;
    const bool step = m_policy.look(
        {std::chrono::steady_clock::now(), m_current->underruns(), sounded, m_restChanged.exchange(false)});
    m_heard = m_policy.heard();
    m_unheard = m_policy.unheard();
    return step;
}

// Supervisor, with the lock held, on the real output.
void ReconnectingOutput::stepUpIfUnderrun()
{
    if (!lookAtUnderruns() || !m_choice.stepUp)
        return;
    const uint64_t count = m_policy.inWindow();
    const int next = m_period.load() * 2;
    if (next > m_choice.maxPeriod || !m_current->setPeriod(next))
        return;
    m_period = next;
    m_policy.begin(m_current->underruns(), std::chrono::steady_clock::now());
    say("output underran " + std::to_string(count) + " times; period raised to " + std::to_string(next) + " frames");
}

void ReconnectingOutput::supervise()
{
    auto lastTry = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    while (m_state.load() != State::Stopping) {
        m_wake.wait_for(lock, CheckEvery, [this] { return m_state.load() == State::Stopping; });
        if (m_state.load() == State::Stopping)
            return;
        const bool real = sounding();
        const bool lost = real && m_current->lost();
        if (real && !lost) {
            restIfIdle();
            stepUpIfUnderrun();
        }
        lock.unlock();
        // Without the lock, which a start may want meanwhile: asking the sink's rate may wait for the server. The
        // supervisor alone replaces m_current, so it may read it here.
        const bool idle = m_mixer->activeVoices() == 0 && m_mixer->pendingStarts() == 0 &&
                          m_mixer->waitingStarts() == 0;
        // The sink moved to another rate: the server converts until the pads are quiet, then the mix follows.
        const int sinkRate = real && !lost ? m_current->sinkRate() : 0;
        const bool follow = sinkRate != 0 && sinkRate != m_rate.load() && sinkRate != m_unreachedRate && idle;
        if (lost) {
            say("sound output lost; pads go on on a silent clock until it is back");
            switchTo(std::make_unique<SilentClockDevice>(m_rate.load(), m_period.load()), State::Silent);
        } else if (follow) {
            // On the same sink (the stream may have been moved off the default one), at its new rate.
            std::string error;
            if (auto device = openReal(sinkRate, m_current->sinkName(), error)) {
                if (device->sampleRate() != sinkRate || device->sinkRate() != sinkRate)
                    m_unreachedRate = sinkRate;
                say("the output's sink now runs at " + std::to_string(sinkRate) + " Hz; the mix follows it");
                switchTo(std::move(device), State::Real);
            }
        } else if (!real && std::chrono::steady_clock::now() - lastTry >= RetryEvery) {
            lastTry = std::chrono::steady_clock::now();
            std::string error;
            // At the sink's rate while nothing plays; at the mix's while pads play, so that none changes pitch.
            if (auto device = openReal(idle ? 0 : m_rate.load(), {}, error)) {
                say("sound output back: " + device->describe());
                switchTo(std::move(device), State::Real);
            }
        }
        lock.lock();
    }
}

}  // namespace pad
