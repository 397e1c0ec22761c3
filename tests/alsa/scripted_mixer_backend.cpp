// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/alsa/scripted_mixer_backend.h"

#include <cstring>

namespace pad::test {
namespace {

// Answers mixer calls from a shared script and writes down in it what each call received. Opening
// through the backend creates a device holding the same script, and destroying that device raises
// closes, so the counts stay readable after the device is gone. Each call records its input before
// it looks at failAt, so refused calls leave a trace too.
class ScriptedMixerDevice : public MixerDevice {
public:
    explicit ScriptedMixerDevice(std::shared_ptr<MixerScript> script) : m_script(std::move(script)) {}
    ~ScriptedMixerDevice() override { ++m_script->closes; }

    MMRESULT getLineInfo(MIXERLINEA& line, DWORD query) override
    {
        MixerScript& s = *m_script;
        s.line = line;
        s.lineQuery = query;
        // Returns before the line is written, so on failure the caller's record stays as it came.
        if (s.failAt == MixerScript::Step::LineInfo)
            return s.failure;
        line.dwLineID = s.lineId;
        line.cChannels = 2;
        line.cControls = 1;
        std::strcpy(line.szName, "Scripted");
        return MMSYSERR_NOERROR;
    }

    MMRESULT getLineControls(const MIXERLINECONTROLSA& request, DWORD query, std::span<MIXERCONTROLA> controls) override
    {
        MixerScript& s = *m_script;
        s.controlsRequest = request;
        s.controlsQuery = query;
        if (s.failAt == MixerScript::Step::LineControls)
            return s.failure;
        // Only the first entry is filled, and front() needs a span that is not empty.
        MIXERCONTROLA& c = controls.front();
        c.cbStruct = sizeof(MIXERCONTROLA);
        c.dwControlID = s.controlId;
        c.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
        std::strcpy(c.szName, "Scripted Volume");
        c.Bounds.lMinimum = s.lMinimum;
        c.Bounds.lMaximum = s.lMaximum;
        return MMSYSERR_NOERROR;
    }

    MMRESULT setControlDetails(const MIXERCONTROLDETAILS& details, DWORD query, std::span<const DWORD> values) override
    {
        MixerScript& s = *m_script;
        ++s.setCalls;
        s.details = details;
        s.detailsQuery = query;
        // Copied out because the span does not own its values and the script outlives the call.
        s.values.assign(values.begin(), values.end());
        return s.failAt == MixerScript::Step::SetDetails ? s.failure : MMSYSERR_NOERROR;
    }

private:
    std::shared_ptr<MixerScript> m_script;
};

}  // namespace

MMRESULT ScriptedMixerBackend::open(UINT deviceId, std::unique_ptr<MixerDevice>& device)
{
    m_script->openedDevices.push_back(deviceId);
    if (m_script->failAt == MixerScript::Step::Open)
        return m_script->failure;
    // A refused open appears in openedDevices but is not counted here, and device keeps its old
    // value.
    ++m_script->opens;
    device = std::make_unique<ScriptedMixerDevice>(m_script);
    return MMSYSERR_NOERROR;
}

}  // namespace pad::test
