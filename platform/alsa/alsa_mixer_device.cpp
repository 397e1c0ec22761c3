// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa/alsa_mixer_device.h"

#include "platform/alsa/volume_mapping.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <string_view>

namespace pad {
namespace {

// Presents one ALSA mixer element as a line with a single volume control, filling the records of
// the mixer functions. The constructor fixes the element and its channel list, and the later calls
// work from those two. A caller finds the line by component type, passes its line id to
// getLineControls, and passes the control id from there to setControlDetails, which converts each
// value to the element's own range and writes it to ALSA. With a null element the device still
// exists, but no call finds a line or a control.
template <std::size_t N>
void copyName(CHAR (&to)[N], std::string_view from)
{
    const std::size_t n = std::min(from.size(), N - 1);
    std::copy_n(from.data(), n, to);
    to[n] = '\0';
}

}  // namespace

AlsaMixerDevice::AlsaMixerDevice(snd_mixer_t* mixer, snd_mixer_elem_t* element, std::string deviceName)
    : m_mixer(mixer),
      m_element(element),
      m_deviceName(std::move(deviceName))
{
    // m_channels stays empty here, and the null element makes the other methods return before they
    // use it.
    if (m_element == nullptr)
        return;
    // A mono element is recorded as exactly one channel, so getLineInfo reports cChannels as 1.
    if (snd_mixer_selem_is_playback_mono(m_element)) {
        m_channels.push_back(SND_MIXER_SCHN_MONO);
        return;
    }
    // The order gathered here is the order of per-channel values in setControlDetails: values[i]
    // goes to m_channels[i].
    for (int c = SND_MIXER_SCHN_FRONT_LEFT; c <= SND_MIXER_SCHN_LAST; ++c) {
        if (snd_mixer_selem_has_playback_channel(m_element, static_cast<snd_mixer_selem_channel_id_t>(c))) {
            m_channels.push_back(c);
        }
    }
}

AlsaMixerDevice::~AlsaMixerDevice()
{
    // This also frees the mixer's elements, so m_element must not be used afterwards.
    snd_mixer_close(m_mixer);
}

MMRESULT AlsaMixerDevice::getLineInfo(MIXERLINEA& line, DWORD query)
{
    if (query != MIXER_GETLINEINFOF_COMPONENTTYPE)
        return MMSYSERR_NOTSUPPORTED;
    if (m_element == nullptr || line.dwComponentType != MIXERLINE_COMPONENTTYPE_DST_SPEAKERS) {
        return MIXERR_INVALLINE;
    }
    const std::string_view name = snd_mixer_selem_get_name(m_element);
    line.dwDestination = 0;
    line.dwSource = 0;
    line.dwLineID = kSpeakersLineId;
    line.fdwLine = MIXERLINE_LINEF_ACTIVE;
    line.dwUser = 0;
    line.cChannels = static_cast<DWORD>(m_channels.size());
    line.cConnections = 0;
    line.cControls = 1;
    copyName(line.szShortName, name);
    copyName(line.szName, name);
    line.Target = {};
    line.Target.dwType = MIXERLINE_TARGETTYPE_WAVEOUT;
    copyName(line.Target.szPname, m_deviceName);
    return MMSYSERR_NOERROR;
}

MMRESULT AlsaMixerDevice::getLineControls(const MIXERLINECONTROLSA& request, DWORD query,
                                          std::span<MIXERCONTROLA> controls)
{
    if (m_element == nullptr || request.dwLineID != kSpeakersLineId)
        return MIXERR_INVALLINE;
    // The ALL query needs exactly one record, matching the cControls of 1 that getLineInfo
    // reports. The by-type and by-id queries rely on the caller passing at least one record.
    const bool found = (query == MIXER_GETLINECONTROLSF_ONEBYTYPE &&
                        request.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME) ||
                       (query == MIXER_GETLINECONTROLSF_ONEBYID && request.dwControlID == kVolumeControlId) ||
                       (query == MIXER_GETLINECONTROLSF_ALL && controls.size() == 1);
    if (!found)
        return query == MIXER_GETLINECONTROLSF_ALL ? MMSYSERR_INVALPARAM : MIXERR_INVALCONTROL;

    long low = 0;
    long high = 0;
    snd_mixer_selem_get_playback_volume_range(m_element, &low, &high);
    MIXERCONTROLA& control = controls.front();
    control.cbStruct = sizeof(MIXERCONTROLA);
    control.dwControlID = kVolumeControlId;
    control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    copyName(control.szShortName, "Volume");
    copyName(control.szName, std::string(snd_mixer_selem_get_name(m_element)) + " Volume");
    control.Bounds.lMinimum = 0;
    control.Bounds.lMaximum = static_cast<LONG>(kVolumeMaximum);
    // The step count is kept within 1..65535: an element range of 0..65536 reports 65535, and one
    // whose low equals its high still reports 1.
    control.Metrics.cSteps = static_cast<DWORD>(std::clamp<long>(high - low, 1, kVolumeMaximum));
    return MMSYSERR_NOERROR;
}

MMRESULT AlsaMixerDevice::setControlDetails(const MIXERCONTROLDETAILS& details, DWORD query,
                                            std::span<const DWORD> values)
{
    if (query != MIXER_SETCONTROLDETAILSF_VALUE)
        return MMSYSERR_NOTSUPPORTED;
    if (m_element == nullptr || details.dwControlID != kVolumeControlId)
        return MIXERR_INVALCONTROL;
    if (details.cMultipleItems != 0 || (details.cChannels != 1 && details.cChannels != m_channels.size())) {
        return MMSYSERR_INVALPARAM;
    }
    // All values are checked before the first write, so one out of range leaves every channel as
    // it was. toElementVolume also requires this limit.
    if (std::any_of(values.begin(), values.end(), [](DWORD v) { return v > kVolumeMaximum; })) {
        return MIXERR_INVALVALUE;
    }
    long low = 0;
    long high = 0;
    if (snd_mixer_selem_get_playback_volume_range(m_element, &low, &high) < 0 || low > high)
        return MMSYSERR_ERROR;
    if (details.cChannels == 1) {
        // With an element range of 0..87, a value of 32768 maps to 43.5007 and is set as 44.
        const long volume = static_cast<long>(toElementVolume(values[0], low, high));
        return snd_mixer_selem_set_playback_volume_all(m_element, volume) < 0 ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
    }
    // A refusal ends the loop at once, and channels already set keep their new volume.
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const long volume = static_cast<long>(toElementVolume(values[i], low, high));
        const auto channel = static_cast<snd_mixer_selem_channel_id_t>(m_channels[i]);
        if (snd_mixer_selem_set_playback_volume(m_element, channel, volume) < 0)
            return MMSYSERR_ERROR;
    }
    return MMSYSERR_NOERROR;
}

}  // namespace pad
