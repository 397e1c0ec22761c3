// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio-mixer functions, with the platform's arguments and results: 0 (MMSYSERR_NOERROR) is success, any other
// value an error. Behind them is the installed MixerBackend (platform/api/mixer_backend.h), ALSA by default. Records
// that carry an address hold a 32-bit block address from GlobalLock (platform/api/global_memory.h), which these
// functions resolve; an address whose block is missing or too small fails with MMSYSERR_INVALPARAM.
// Called on the UI thread; calls from other threads are serialised. Through the PulseAudio plugin one whole
// open-to-close sequence takes about 12 ms; without a server, open fails within a few milliseconds.

#include "platform/api/mixer_records.h"

namespace pad {

// Opens mixer device uMxId into *phmx (0 on failure). No callback is offered: dwCallback, dwInstance and fdwOpen
// must be 0 (CALLBACK_NULL).
MMRESULT mixerOpen(HMIXER* phmx, UINT uMxId, DWORD dwCallback, DWORD dwInstance, DWORD fdwOpen);

// Queries a line of the open mixer hmxobj (a handle; device numbers are not taken in its place). cbStruct must be
// at least 168. The speakers destination is found with MIXER_GETLINEINFOF_COMPONENTTYPE.
MMRESULT mixerGetLineInfoA(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo);

// Describes controls of a line into the block at pmxlc->pamxctrl; cbStruct must be at least 24, cbmxctrl at least
// 148, and the block must hold every record announced (one for the ONEBY* queries).
MMRESULT mixerGetLineControlsA(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc, DWORD fdwControls);

// Writes the values in the block at pmxcd->paDetails to a control (MIXER_SETCONTROLDETAILSF_VALUE); cbStruct must
// be at least 24 and cbDetails 4.
MMRESULT mixerSetControlDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd, DWORD fdwDetails);

// Closes an open mixer; MMSYSERR_INVALHANDLE for a closed or unknown handle.
MMRESULT mixerClose(HMIXER hmx);

}  // namespace pad
