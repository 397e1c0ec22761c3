// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mixer functions' backend in the program (app/ hands it in): mixer device 0 is an ALSA simple mixer ("default" unless told otherwise),
// whose speakers destination line is the first of the named playback elements that has a playback volume.

#include "platform/api/mixer_backend.h"

#include <memory>
#include <string>
#include <vector>

namespace pad {

class AlsaMixerBackend : public MixerBackend {
public:
    explicit AlsaMixerBackend(std::string deviceName = "default",
                              std::vector<std::string> elementNames = {"Master", "Speaker", "PCM"});

    // Device 0 only. MMSYSERR_NODRIVER when the ALSA device cannot be attached (no card, no sound server). A mixer
    // without any of the elements opens, and then has no speakers line.
    MMRESULT open(UINT deviceId, std::unique_ptr<MixerDevice>& device) override;

private:
    std::string m_deviceName;
    std::vector<std::string> m_elementNames;
};

std::shared_ptr<MixerBackend> makeAlsaMixerBackend();

}  // namespace pad
