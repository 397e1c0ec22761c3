// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What stands behind the mixer functions: a backend opens mixer devices, a device answers the three queries. The
// mixer functions check handles, record sizes, flags and the 32-bit addresses first, so a backend sees only calls
// whose records are large enough and whose blocks exist; it still decides every value. ALSA is the default backend
// (platform/alsa/); tests install their own. All calls come from the mixer functions, one at a time.

#include "platform/api/mixer_records.h"

#include <memory>
#include <span>

namespace pad {

// One open mixer. Destroying it is mixerClose.
class MixerDevice {
public:
    virtual ~MixerDevice() = default;

    // Fills `line` for the query `query` (the low nibble of the caller's flags, such as
    // MIXER_GETLINEINFOF_COMPONENTTYPE), reading what that query names from `line` itself.
    virtual MMRESULT getLineInfo(MIXERLINEA& line, DWORD query) = 0;

    // Describes controls of `request.dwLineID` into `controls` (zero-filled; one record for the ONEBY* queries,
    // request.cControls for ALL), which the caller then copies to request.pamxctrl, cbmxctrl bytes apart, only on 0.
    virtual MMRESULT getLineControls(const MIXERLINECONTROLSA& request, DWORD query,
                                     std::span<MIXERCONTROLA> controls) = 0;

    // Sets control `details.dwControlID` to `values`, the cChannels × max(1, cMultipleItems) 32-bit values read
    // from details.paDetails (cbDetails is 4).
    virtual MMRESULT setControlDetails(const MIXERCONTROLDETAILS& details, DWORD query,
                                       std::span<const DWORD> values) = 0;
};

class MixerBackend {
public:
    virtual ~MixerBackend() = default;

    // Opens mixer `deviceId` into `device`; 0 on success, otherwise an error and `device` stays empty.
    virtual MMRESULT open(UINT deviceId, std::unique_ptr<MixerDevice>& device) = 0;
};

// Makes `backend` the one that later mixerOpen calls use and returns the one it replaces (empty when there was
// none). The program hands in its backend at start (app/); without one, mixerOpen fails with MMSYSERR_NODRIVER.
// Mixers already open stay with the backend that opened them.
std::shared_ptr<MixerBackend> setMixerBackend(std::shared_ptr<MixerBackend> backend);

}  // namespace pad
