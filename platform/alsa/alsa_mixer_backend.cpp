// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa/alsa_mixer_backend.h"

#include "platform/alsa/alsa_mixer_device.h"

#include <alsa/asoundlib.h>

namespace pad {
namespace {

// The first element named in `names` (index 0) that has a playback volume, or null.
snd_mixer_elem_t* findPlaybackElement(snd_mixer_t* mixer, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e != nullptr; e = snd_mixer_elem_next(e)) {
            if (snd_mixer_selem_get_index(e) == 0 && name == snd_mixer_selem_get_name(e) &&
                snd_mixer_selem_has_playback_volume(e)) {
                return e;
            }
        }
    }
    return nullptr;
}

}  // namespace

AlsaMixerBackend::AlsaMixerBackend(std::string deviceName, std::vector<std::string> elementNames)
    : m_deviceName(std::move(deviceName)),
      m_elementNames(std::move(elementNames))
{
}

MMRESULT AlsaMixerBackend::open(UINT deviceId, std::unique_ptr<MixerDevice>& device)
{
    if (deviceId != 0)
        return MMSYSERR_BADDEVICEID;
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return MMSYSERR_NOMEM;
    // Without a card, or through the PulseAudio plugin without a reachable server, attaching fails at once.
    if (snd_mixer_attach(mixer, m_deviceName.c_str()) < 0) {
        snd_mixer_close(mixer);
        return MMSYSERR_NODRIVER;
    }
    if (snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return MMSYSERR_ERROR;
    }
    device = std::make_unique<AlsaMixerDevice>(mixer, findPlaybackElement(mixer, m_elementNames), m_deviceName);
    return MMSYSERR_NOERROR;
}

std::shared_ptr<MixerBackend> makeAlsaMixerBackend()
{
    return std::make_shared<AlsaMixerBackend>();
}

}  // namespace pad
