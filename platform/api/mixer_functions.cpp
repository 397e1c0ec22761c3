// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/mixer_functions.h"

#include "platform/api/global_memory.h"
#include "platform/api/mixer_backend.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace pad {
namespace {

// Handles start above every plausible device number, so that a device number passed for a handle is refused.
constexpr HMIXER kFirstHandle = 0x00001000;
constexpr DWORD kQueryMask = 0x0000000F;

struct MixerState {
    std::mutex mutex;
    std::shared_ptr<MixerBackend> backend;  // handed in by the program (app/); without one no mixer opens
    std::map<HMIXER, std::unique_ptr<MixerDevice>> open;
    HMIXER next = kFirstHandle;
};

MixerState& state()
{
    // Built on first use, which the language makes thread-safe; callers take the mutex themselves
    // before touching the members.
    static MixerState s;
    return s;
}

HMIXER issueHandle(MixerState& s)
{
    // The counter starts at 0x1000 and moves on with each handle, so a closed handle is not
    // reissued until the counter wraps. After a wrap it passes through 0 and the low numbers,
    // which the first test skips, and the second skips handles that are still open. The caller
    // must hold the mutex.
    while (s.next < kFirstHandle || s.open.count(s.next) != 0)
        ++s.next;
    return s.next++;
}

// The device behind an open handle, or nullptr.
MixerDevice* device(MixerState& s, HMIXEROBJ handle)
{
    // The pointer is good only while the mutex is held, since mixerClose can take the device out
    // of the map as soon as it is released.
    auto it = s.open.find(handle);
    return it == s.open.end() ? nullptr : it->second.get();
}

// Only a mixer object given by its handle is offered: the other object types of the flags' top nibble are not
// supported; bits outside both nibbles, or a query above the highest one known, are invalid.
MMRESULT flagError(DWORD flags, DWORD highestQuery)
{
    const DWORD object = flags & MIXER_OBJECTF_TYPEMASK;
    // With a highest query of 4, 0x80000003 passes (a handle, query 3), 0x80000005 and 0x80000013
    // are invalid flags, and 0x10000003 is well formed but names an unsupported object type.
    if ((flags & ~(MIXER_OBJECTF_TYPEMASK | kQueryMask)) != 0 || (flags & kQueryMask) > highestQuery) {
        return MMSYSERR_INVALFLAG;
    }
    return object == MIXER_OBJECTF_MIXER || object == MIXER_OBJECTF_HMIXER ? MMSYSERR_NOERROR : MMSYSERR_NOTSUPPORTED;
}

}  // namespace

std::shared_ptr<MixerBackend> setMixerBackend(std::shared_ptr<MixerBackend> backend)
{
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    // After the swap the parameter holds the old backend, so it is handed to the caller and not
    // destroyed under the lock.
    std::swap(s.backend, backend);
    return backend;
}

MMRESULT mixerOpen(HMIXER* phmx, UINT uMxId, DWORD dwCallback, DWORD dwInstance, DWORD fdwOpen)
{
    if (phmx == nullptr)
        return MMSYSERR_INVALPARAM;
    *phmx = 0;
    // The handle is already zeroed here, so every failure from this point on leaves the caller
    // with 0.
    if (fdwOpen != 0 || dwCallback != 0 || dwInstance != 0)
        return MMSYSERR_NOTSUPPORTED;
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.backend)
        return MMSYSERR_NODRIVER;
    std::unique_ptr<MixerDevice> opened;
    const MMRESULT result = s.backend->open(uMxId, opened);
    if (result != MMSYSERR_NOERROR)
        return result;
    // A backend that reports success without a device is turned into an error, so the map never
    // holds an empty entry.
    if (!opened)
        return MMSYSERR_ERROR;
    const HMIXER handle = issueHandle(s);
    s.open.emplace(handle, std::move(opened));
    *phmx = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo)
{
    MixerState& s = state();
    // The lock is held through the device call as well, so the device cannot be closed while it
    // answers.
    std::lock_guard lock(s.mutex);
    MixerDevice* mixer = device(s, hmxobj);
    if (mixer == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (pmxl == nullptr || pmxl->cbStruct < sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    if (const MMRESULT e = flagError(fdwInfo, MIXER_GETLINEINFOF_TARGETTYPE))
        return e;
    return mixer->getLineInfo(*pmxl, fdwInfo & kQueryMask);
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc, DWORD fdwControls)
{
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    MixerDevice* mixer = device(s, hmxobj);
    if (mixer == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (pmxlc == nullptr || pmxlc->cbStruct < sizeof(MIXERLINECONTROLSA))
        return MMSYSERR_INVALPARAM;
    if (const MMRESULT e = flagError(fdwControls, MIXER_GETLINECONTROLSF_ONEBYTYPE))
        return e;
    const DWORD query = fdwControls & kQueryMask;
    // The ONEBY* queries describe one control, whatever cControls says.
    const std::uint64_t count = query == MIXER_GETLINECONTROLSF_ALL ? pmxlc->cControls : 1;
    const std::uint64_t stride = pmxlc->cbmxctrl;
    // Both factors are 32-bit values, so the 64-bit product cannot overflow. The block must hold a
    // full stride for the last record too: 2 records 152 bytes apart need 304 bytes.
    if (count == 0 || stride < sizeof(MIXERCONTROLA) || !isGlobalRange(pmxlc->pamxctrl, count * stride)) {
        return MMSYSERR_INVALPARAM;
    }
    // The device fills a private copy, so the caller's block stays untouched when the query fails.
    std::vector<MIXERCONTROLA> controls(count, MIXERCONTROLA{});
    const MMRESULT result = mixer->getLineControls(*pmxlc, query, controls);
    if (result != MMSYSERR_NOERROR)
        return result;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Checked above: every record lies inside the block, so the 32-bit sum cannot wrap.
        const auto at = static_cast<Address32>(pmxlc->pamxctrl + i * stride);
        // Only the 148 bytes of the record are written; with a stride of 152 the 4 bytes after
        // each record keep their contents.
        if (!RtlMoveMemory(at, &controls[i], sizeof(MIXERCONTROLA)))
            return MMSYSERR_INVALPARAM;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd, DWORD fdwDetails)
{
    MixerState& s = state();
    std::lock_guard lock(s.mutex);
    MixerDevice* mixer = device(s, hmxobj);
    if (mixer == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (pmxcd == nullptr || pmxcd->cbStruct < sizeof(MIXERCONTROLDETAILS))
        return MMSYSERR_INVALPARAM;
    if (const MMRESULT e = flagError(fdwDetails, MIXER_SETCONTROLDETAILSF_CUSTOM))
        return e;
    const DWORD query = fdwDetails & kQueryMask;
    // The custom query passes the flag check as a known one and is refused here as unsupported,
    // while queries 2 to 15 are already invalid flags.
    if (query != MIXER_SETCONTROLDETAILSF_VALUE)
        return MMSYSERR_NOTSUPPORTED;
    // A cMultipleItems of 0 counts as 1, so 2 channels with 0 items give 2 values, or 8 bytes. The
    // count is 0 only when cChannels is 0.
    const std::uint64_t count = std::uint64_t{pmxcd->cChannels} * std::max<DWORD>(pmxcd->cMultipleItems, 1);
    const std::uint64_t bytes = count * sizeof(DWORD);
    if (pmxcd->cbDetails != sizeof(DWORD) || count == 0 || !isGlobalRange(pmxcd->paDetails, bytes)) {
        return MMSYSERR_INVALPARAM;
    }
    std::vector<DWORD> values(count);
    if (!RtlMoveMemory(values.data(), pmxcd->paDetails, static_cast<SIZE_T>(bytes)))
        return MMSYSERR_INVALPARAM;
    return mixer->setControlDetails(*pmxcd, query, values);
}

MMRESULT mixerClose(HMIXER hmx)
{
    MixerState& s = state();
    // Declared outside the inner block so that it outlives the lock guard.
    std::unique_ptr<MixerDevice> closing;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.open.find(hmx);
        if (it == s.open.end())
            return MMSYSERR_INVALHANDLE;
        // Ownership is moved out first, because erasing the entry would otherwise destroy the
        // device under the lock.
        closing = std::move(it->second);
        s.open.erase(it);
    }
    return MMSYSERR_NOERROR;  // the device closes here, outside the lock
}

}  // namespace pad
