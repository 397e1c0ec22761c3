// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mixer backend for tests of code that calls the mixer functions: it reports a chosen control range, records
// every record it was given, fails at a chosen step with a chosen result, and counts opens and closes. A fake,
// because a real mixer cannot be told to report a range or to refuse a given step. Install it with
// setMixerBackend; the script is shared by the backend and every device it opened.

#include "platform/api/mixer_backend.h"

#include <memory>
#include <optional>
#include <vector>

namespace pad::test {

struct MixerScript {
    enum class Step { None, Open, LineInfo, LineControls, SetDetails };

    // What the backend answers.
    DWORD lineId = 0x00020007;
    DWORD controlId = 0x00000031;
    LONG lMinimum = 0;
    LONG lMaximum = 65535;
    Step failAt = Step::None;
    MMRESULT failure = MMSYSERR_ERROR;

    // What it was asked.
    int opens = 0;   // successful opens
    int closes = 0;  // devices destroyed, that is mixerClose calls that reached a device
    std::vector<UINT> openedDevices;
    std::optional<MIXERLINEA> line;  // as received, before it was filled
    DWORD lineQuery = 0;
    std::optional<MIXERLINECONTROLSA> controlsRequest;
    DWORD controlsQuery = 0;
    std::optional<MIXERCONTROLDETAILS> details;
    DWORD detailsQuery = 0;
    std::vector<DWORD> values;
    int setCalls = 0;
};

class ScriptedMixerBackend : public MixerBackend {
public:
    explicit ScriptedMixerBackend(std::shared_ptr<MixerScript> script) : m_script(std::move(script)) {}
    MMRESULT open(UINT deviceId, std::unique_ptr<MixerDevice>& device) override;

private:
    std::shared_ptr<MixerScript> m_script;
};

}  // namespace pad::test
