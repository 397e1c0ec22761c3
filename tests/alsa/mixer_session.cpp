// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/alsa/mixer_session.h"

#include "platform/api/mixer_functions.h"
#include "platform/api/global_memory.h"

namespace pad::test {

// Carries one mixer handle from open to close and keeps the line and control descriptions that
// later calls build on. describeSpeakers yields the line id that describeVolume asks about, and
// describeVolume yields the control id that set writes to, so they run in that order. Opening
// relies on m_handle being declared before m_openResult: its zero is in place before mixerOpen
// writes to it.
MixerSession::MixerSession() : m_openResult(mixerOpen(&m_handle, 0, 0, 0, 0)) {}

MixerSession::~MixerSession()
{
    if (m_handle != 0)
        close();
}

MMRESULT MixerSession::close()
{
    const MMRESULT result = mixerClose(m_handle);
    // Cleared whatever the result, so the destructor does not close the same handle again.
    m_handle = 0;
    return result;
}

MMRESULT MixerSession::describeSpeakers()
{
    m_line = MIXERLINEA{};
    m_line.cbStruct = sizeof(MIXERLINEA);
    m_line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    return mixerGetLineInfoA(m_handle, &m_line, MIXER_GETLINEINFOF_COMPONENTTYPE);
}

MMRESULT MixerSession::describeVolume()
{
    const HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, sizeof(MixerControlRecord));
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof(MIXERLINECONTROLSA);
    request.dwLineID = m_line.dwLineID;
    request.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    request.cControls = 1;
    request.cbmxctrl = sizeof(MixerControlRecord);
    request.pamxctrl = GlobalLock(block);
    const MMRESULT result = mixerGetLineControlsA(m_handle, &request, MIXER_GETLINECONTROLSF_ONEBYTYPE);
    // Reset first, so a failed query leaves zeros rather than an earlier control's id and range.
    m_control = MixerControlRecord{};
    if (result == MMSYSERR_NOERROR)
        RtlMoveMemory(&m_control, request.pamxctrl, sizeof(MixerControlRecord));
    GlobalFree(block);
    return result;
}

MMRESULT MixerSession::set(const std::vector<DWORD>& values)
{
    return setControl(m_control.dwControlID, values);
}

MMRESULT MixerSession::setControl(DWORD controlId, const std::vector<DWORD>& values)
{
    // Two values such as {100, 200} give 8 bytes, cChannels 2 and cbDetails 4; a single value
    // gives 4 bytes and cChannels 1.
    const auto bytes = static_cast<SIZE_T>(values.size() * sizeof(DWORD));
    const HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, bytes);
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof(MIXERCONTROLDETAILS);
    details.dwControlID = controlId;
    details.cChannels = static_cast<DWORD>(values.size());
    details.cMultipleItems = 0;
    details.cbDetails = sizeof(DWORD);
    details.paDetails = GlobalLock(block);
    RtlMoveMemory(details.paDetails, values.data(), bytes);
    const MMRESULT result = mixerSetControlDetails(m_handle, &details, MIXER_SETCONTROLDETAILSF_VALUE);
    GlobalFree(block);
    return result;
}

}  // namespace pad::test
