// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device without a clock: the test renders frames when it wants them, on its own thread, which then plays the
// part of the audio thread.

#include <vector>

#include "platform/audio/audio_device.h"

namespace pad {

class ManualDevice : public AudioDevice {
public:
    // [UI] Every member; render makes the calling thread the audio thread for its length.
    ManualDevice(int sampleRate, int periodFrames) : m_sampleRate(sampleRate), m_periodFrames(periodFrames) {}

    int sampleRate() const override { return m_sampleRate; }
    int periodFrames() const override { return m_periodFrames; }
    void start(VoiceMixer& mixer) override { m_mixer = &mixer; }
    void stop() override { m_mixer = nullptr; }
    std::string describe() const override { return "manual device"; }

    // Renders the frames in periods, as a device would ask for them; interleaved stereo.
    std::vector<float> render(int frames);

private:
    int m_sampleRate;
    int m_periodFrames;
    VoiceMixer* m_mixer = nullptr;
};

}  // namespace pad
