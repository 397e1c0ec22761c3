// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/silent_clock_device.h"

#include <chrono>

#include "platform/audio/voice_mixer.h"

namespace pad {

void SilentClockDevice::start(VoiceMixer& mixer)
{
    // Assigning to a thread that is still joinable would end the program, so an earlier clock is
    // joined first.
    stop();
    m_running = true;
    m_thread = std::thread([this, &mixer] {
        std::vector<float> buffer(static_cast<std::size_t>(m_periodFrames) * 2);
        const auto period = std::chrono::nanoseconds(1000000000LL * m_periodFrames / m_sampleRate);
        auto next = std::chrono::steady_clock::now();
        while (m_running.load(std::memory_order_relaxed)) {
            mixer.render(buffer.data(), m_periodFrames);
            // Counted from the last deadline, not from now, so render time and late wake-ups do
            // not add up to drift.
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
}

void SilentClockDevice::stop()
{
    // Cleared before the join, or the loop would never end.
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace pad
