#include "platform/audio/reconnecting_output.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdio>

#include "platform/audio/mixer.h"
#include "platform/audio/pulse_output.h"
#include "platform/audio/sdl_device.h"
#include "platform/audio/silent_clock_device.h"

namespace pad {

namespace {

constexpr auto CheckEvery = std::chrono::milliseconds(250);
constexpr auto RetryEvery = std::chrono::seconds(1);
constexpr auto RestAfter = std::chrono::seconds(1);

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

}  // namespace

std::unique_ptr<AudioDevice> ReconnectingOutput::openReal(bool allowRateChange, std::string& error)
{
    std::string pulseError;
    bool serverAnswered = false;
    if (auto pulse = PulseOutput::open(m_rate, m_period, pulseError, serverAnswered))
        return pulse;
    // A pulse server that answers but has no sink for us (one unloaded or unplugged) is waited for: SDL would only
    // reach the same server, and its pulse driver crashes when the server has no sink.
    if (serverAnswered) {
        error = pulseError;
        return nullptr;
    }
    if (auto sdl = SdlDevice::open(m_rate, m_period, allowRateChange, error))
        return sdl;
    if (error.empty())
        error = pulseError;
    return nullptr;
}

ReconnectingOutput::ReconnectingOutput(int rate, int period, const FirstChoice& first) : m_rate(rate), m_period(period)
{
    snd_lib_error_set_handler(&quietAlsa);
    std::string error;
    std::unique_ptr<AudioDevice> real = first ? first(error) : nullptr;
    if (!real)
        real = openReal(true, error);
    if (real) {
        m_rate = real->sampleRate();
        m_pendingReal = std::move(real);
    } else {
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
    if (m_current)
        return m_current->periodFrames();
    return m_pendingReal ? m_pendingReal->periodFrames() : m_period;
}

std::string ReconnectingOutput::describe() const
{
    std::lock_guard lock(m_mutex);
    if (m_current)
        return m_current->describe();
    return m_pendingReal ? m_pendingReal->describe() : "silent clock";
}

void ReconnectingOutput::start(Mixer& mixer)
{
    std::lock_guard lock(m_mutex);
    m_mixer = &mixer;
    m_stopping = false;
    if (m_pendingReal) {
        m_current = std::move(m_pendingReal);
        m_sounding = true;
    } else {
        m_current = std::make_unique<SilentClockDevice>(m_rate, m_period);
    }
    m_current->start(mixer);
    m_supervisor = std::thread([this] { supervise(); });
}

void ReconnectingOutput::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_supervisor.joinable())
        m_supervisor.join();
    std::lock_guard lock(m_mutex);
    if (m_current) {
        m_current->stop();
        m_pastUnderruns += m_current->underruns();
    }
    m_current.reset();
    m_pendingReal.reset();
    m_sounding = false;
}

void ReconnectingOutput::switchTo(std::unique_ptr<AudioDevice> next)
{
    // One device renders at a time: the old one has stopped calling the mixer before the new one starts.
    std::lock_guard lock(m_mutex);
    m_current->stop();
    m_pastUnderruns += m_current->underruns();
    m_current = std::move(next);
    m_current->start(*m_mixer);
}

uint64_t ReconnectingOutput::underruns() const
{
    std::lock_guard lock(m_mutex);
    return m_pastUnderruns + (m_current ? m_current->underruns() : 0);
}

void ReconnectingOutput::wake()
{
    m_lastWakeNs.store(nowNs());
    // Either this sees the supervisor's resting flag, or the supervisor sees this wake's time (both sequentially
    // consistent), so a start is never left on a resting stream.
    if (!m_resting.load())
        return;
    std::lock_guard lock(m_mutex);
    m_resting = false;
    if (m_current)
        m_current->wake();
}

// Supervisor, with the lock held.
void ReconnectingOutput::restIfIdle()
{
    // A take of the mix hears the silence between the pads too, so the stream keeps running while it listens.
    const bool busy = m_mixer->activeVoices() > 0 || m_mixer->pendingStarts() > 0 || m_mixer->tapListening();
    if (busy) {
        if (m_resting.load()) {
            m_resting = false;
            m_current->wake();
        }
        return;
    }
    if (m_resting.load())
        return;
    m_resting = true;
    if (nowNs() - m_lastWakeNs.load() < std::chrono::duration_cast<std::chrono::nanoseconds>(RestAfter).count()) {
        m_resting = false;
        return;
    }
    m_current->rest();
}

void ReconnectingOutput::supervise()
{
    auto lastTry = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, CheckEvery, [this] { return m_stopping; });
        if (m_stopping)
            return;
        const bool real = m_sounding.load();
        const bool lost = real && m_current->lost();
        if (real && !lost)
            restIfIdle();
        lock.unlock();
        if (lost) {
            say("sound output lost; pads go on on a silent clock until it is back");
            m_sounding = false;
            m_resting = false;
            switchTo(std::make_unique<SilentClockDevice>(m_rate, m_period));
        } else if (!real && std::chrono::steady_clock::now() - lastTry >= RetryEvery) {
            lastTry = std::chrono::steady_clock::now();
            std::string error;
            // The mixer keeps its rate; SDL converts if the new output runs at another.
            if (auto device = openReal(false, error)) {
                m_resting = false;
                say("sound output back: " + device->describe());
                switchTo(std::move(device));
                m_sounding = true;
            }
        }
        lock.lock();
    }
}

}  // namespace pad
