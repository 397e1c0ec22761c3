// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open ALSA simple mixer as a MixerDevice. It offers one line, the speakers destination, with one control, its
// volume (range 0..kVolumeMaximum, see platform/alsa/volume_mapping.h). Closing the device closes the ALSA mixer.

#include "platform/api/mixer_backend.h"

#include <string>
#include <vector>

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;

namespace pad {

class AlsaMixerDevice : public MixerDevice {
public:
    static constexpr DWORD kSpeakersLineId = 0xFFFF0000;  // destination 0
    static constexpr DWORD kVolumeControlId = 1;

    // Takes ownership of `mixer`; `element` (null when the mixer has none of the elements) belongs to it.
    AlsaMixerDevice(snd_mixer_t* mixer, snd_mixer_elem_t* element, std::string deviceName);
    ~AlsaMixerDevice() override;
    AlsaMixerDevice(const AlsaMixerDevice&) = delete;
    AlsaMixerDevice& operator=(const AlsaMixerDevice&) = delete;

    // MIXER_GETLINEINFOF_COMPONENTTYPE for MIXERLINE_COMPONENTTYPE_DST_SPEAKERS only; MIXERR_INVALLINE otherwise.
    MMRESULT getLineInfo(MIXERLINEA& line, DWORD query) override;
    // The volume control, by type, by id, or as the line's one control; MIXERR_INVALLINE / MIXERR_INVALCONTROL.
    MMRESULT getLineControls(const MIXERLINECONTROLSA& request, DWORD query,
                             std::span<MIXERCONTROLA> controls) override;
    // One value for all channels, or one per channel of the line; MIXERR_INVALVALUE above kVolumeMaximum,
    // MMSYSERR_ERROR when ALSA refuses the set.
    MMRESULT setControlDetails(const MIXERCONTROLDETAILS& details, DWORD query, std::span<const DWORD> values) override;

private:
    snd_mixer_t* m_mixer;
    snd_mixer_elem_t* m_element;
    std::string m_deviceName;
    std::vector<int> m_channels;  // the element's playback channels, in ALSA's order
};

}  // namespace pad
