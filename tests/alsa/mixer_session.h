// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the mixer functions the way the master volume does: open device 0, find the speakers line, describe its
// volume into a 152-byte global block copied into a MixerControlRecord, write values from a 4-byte-per-value block,
// close. Every block is freed and the mixer closed by the time a call (or the session) ends.

#include "platform/api/mixer_records.h"

#include <vector>

namespace pad::test {

class MixerSession {
public:
    MixerSession();  // mixerOpen for device 0, no callback
    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    MMRESULT openResult() const { return m_openResult; }
    HMIXER handle() const { return m_handle; }

    MMRESULT describeSpeakers();  // fills line()
    MMRESULT describeVolume();    // needs describeSpeakers; fills control()
    // One value for all channels, or one per channel; control id from control() unless given.
    MMRESULT set(const std::vector<DWORD>& values);
    MMRESULT setControl(DWORD controlId, const std::vector<DWORD>& values);
    MMRESULT close();  // mixerClose, also when open failed (the handle is then 0)

    const MIXERLINEA& line() const { return m_line; }
    const MixerControlRecord& control() const { return m_control; }

private:
    HMIXER m_handle = 0;
    MMRESULT m_openResult;
    MIXERLINEA m_line{};
    MixerControlRecord m_control{};
};

}  // namespace pad::test
