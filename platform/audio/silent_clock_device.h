// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stands in for a missing output: renders the mix in real time into nothing, so that samples still start, end and
// report it as they would on a sound card.

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"

namespace pad {

class SilentClockDevice : public AudioDevice {
public:
    // [UI, supervisor] Every member; it renders on a clock thread of its own, which stop() joins.
    SilentClockDevice(int sampleRate, int periodFrames) : m_sampleRate(sampleRate), m_periodFrames(periodFrames) {}
    ~SilentClockDevice() override { stop(); }

    int sampleRate() const override { return m_sampleRate; }
    int periodFrames() const override { return m_periodFrames; }
    void start(VoiceMixer& mixer) override;
    void stop() override;
    std::string describe() const override { return "silent clock"; }

private:
    int m_sampleRate;
    int m_periodFrames;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

}  // namespace pad
