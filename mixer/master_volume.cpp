// SPDX-License-Identifier: GPL-3.0-or-later
// The master output volume: Slider1's position becomes a level of 0..100, which SetVolume writes to the volume
// control of mixer device 0's speakers line. Nothing is kept between calls, nothing is read back, and every failure
// is silent.
#include "panel/form1.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/api/mixer_functions.h"
#include "platform/api/global_memory.h"
#include "platform/api/mixer_records.h"

namespace pad {

namespace {

// The nearest integer, a half going to the even neighbour, whatever rounding mode the floating-point environment
// happens to be in.
double roundHalfEven(double x)
{
    const double down = std::floor(x);
    const double fraction = x - down;
    if (fraction != 0.5)
        return fraction < 0.5 ? down : down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// The control value for a level of 0..100: level × lMaximum / 100, a half going to the even neighbour. The product
// is taken in 64 bits so that a control reporting an lMaximum above 21474836 gets its exact share rather than an
// overflow; with the level at most 100 the share always fits in 32 bits again.
std::int32_t controlValue(std::int32_t level, LONG lMaximum)
{
    const std::int64_t product = std::int64_t{level} * lMaximum;
    return static_cast<std::int32_t>(roundHalfEven(static_cast<double>(product) / 100.0));
}

}  // namespace

// The slider runs 0 (top) to 10 (bottom): the top is full volume, each step down ten less. The button, shift and
// position are not needed, and a failed set leaves the slider where the user put it.
void Form1::Slider1_MouseUp(std::int16_t, std::int16_t, float, float)
{
    // 32-bit arithmetic in which an overflow is an error that no handler traps, never a wrap-around; only a range
    // far wider than the stored 0..10 could reach it.
    std::int32_t steps = 0;
    std::int32_t level = 0;
    if (__builtin_mul_overflow(std::int32_t{10}, Slider1.Value(), &steps) ||
        __builtin_sub_overflow(std::int32_t{100}, steps, &level))
        throw std::overflow_error("Overflow");
    SetVolume(level);
}

// Opens mixer device 0, finds its speakers line and that line's volume control, writes the level's share of the
// control's maximum as one value for all channels, and closes the mixer again. True only when the mixer accepted
// the value. Every path that opened the mixer closes it once, and each block is freed once where it was allocated.
bool Form1::SetVolume(std::int32_t VolumeLevel)
{
    if (VolumeLevel < 0 || VolumeLevel > 100)
        return false;

    HMIXER hmx = 0;
    HGLOBAL controlBlock = 0;
    // For a failure before the value is written: whatever is open or allocated at that point goes.
    auto cleanUp = [&] {
        if (hmx != 0)
            mixerClose(hmx);
        if (controlBlock != 0)
            GlobalFree(controlBlock);
        return false;
    };

    if (mixerOpen(&hmx, 0, 0, 0, 0) != MMSYSERR_NOERROR)
        return cleanUp();

    MIXERLINEA line{};
    line.cbStruct = sizeof(MIXERLINEA);
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoA(hmx, &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
        return cleanUp();

    // The control is described into a block of the size of our own record, four bytes more than the platform's.
    controlBlock = GlobalAlloc(GMEM_ZEROINIT, sizeof(pad::MixerControlRecord));
    if (controlBlock == 0)
        return cleanUp();
    const Address32 controlAddress = GlobalLock(controlBlock);
    MIXERLINECONTROLSA lineControls{};
    lineControls.cbStruct = sizeof(MIXERLINECONTROLSA);
    lineControls.dwLineID = line.dwLineID;
    lineControls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    lineControls.cControls = 1;
    lineControls.cbmxctrl = sizeof(pad::MixerControlRecord);
    lineControls.pamxctrl = controlAddress;
    if (mixerGetLineControlsA(hmx, &lineControls, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
        return cleanUp();

    // A record of this call's own: nothing of the mixer is kept between calls.
    pad::MixerControlRecord MixerControlRecord{};
    RtlMoveMemory(&MixerControlRecord, controlAddress, sizeof(pad::MixerControlRecord));
    GlobalFree(controlBlock);
    controlBlock = 0;

    const HGLOBAL valueBlock = GlobalAlloc(GMEM_ZEROINIT, sizeof(MIXERCONTROLDETAILS_UNSIGNED));
    if (valueBlock == 0)
        return cleanUp();
    const Address32 valueAddress = GlobalLock(valueBlock);
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof(MIXERCONTROLDETAILS);
    details.dwControlID = MixerControlRecord.dwControlID;
    details.cChannels = 1;
    details.cMultipleItems = 0;
    details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    details.paDetails = valueAddress;

    // lMinimum plays no part: level 0 is the value 0 on every control.
    const std::int32_t value = controlValue(VolumeLevel, MixerControlRecord.lMaximum);
    RtlMoveMemory(valueAddress, &value, sizeof value);

    const MMRESULT result = mixerSetControlDetails(hmx, &details, MIXER_SETCONTROLDETAILSF_VALUE);
    GlobalFree(valueBlock);
    mixerClose(hmx);
    return result == MMSYSERR_NOERROR;
}

}  // namespace pad
