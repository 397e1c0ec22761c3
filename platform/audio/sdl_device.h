// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's default output through SDL2 (PulseAudio, PipeWire, ALSA or JACK underneath), float stereo, at a
// small period asked for explicitly so that a pad sounds at once.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace pad {

class SdlDevice : public AudioDevice {
public:
    // [UI, supervisor] Every member; SDL's own thread renders, and stop() returns after its last render.
    // Null, with the reason in error, when no output opens.
    // allowRateChange: take the device's own rate (a fresh engine); otherwise SDL converts to the wanted one.
    static std::unique_ptr<SdlDevice> open(int wantedRate, int wantedPeriod, bool allowRateChange, std::string& error);
    ~SdlDevice() override;

    int sampleRate() const override { return m_sampleRate; }
    int periodFrames() const override { return m_periodFrames; }
    void start(VoiceMixer& mixer) override;
    void stop() override;
    std::string describe() const override { return m_description; }
    bool lost() const override;

private:
    SdlDevice() = default;
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t m_device = 0;
    int m_sampleRate = 0;
    int m_periodFrames = 0;
    std::string m_description;
    VoiceMixer* m_mixer = nullptr;
    bool m_raised = false;  // audio thread only
};

}  // namespace pad
