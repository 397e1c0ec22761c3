// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/mixer_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pad {
namespace {

// The sizes and offsets are fixed by static_asserts beside the records; these cases check what the master volume
// relies on when it moves records as bytes.
TEST(MixerRecords, AControlDescriptionCopiedWholeReadsBackThroughTheProgramsRecord)
{
    MIXERCONTROLA control{};
    control.cbStruct = sizeof control;
    control.dwControlID = 0x1234;
    control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    std::strcpy(control.szShortName, "Vol");
    std::strcpy(control.szName, "Master Volume");
    control.Bounds.lMinimum = -5;
    control.Bounds.lMaximum = 65535;

    MixerControlRecord record{};
    std::memset(&record, 0xEE, sizeof record);
    std::memcpy(&record, &control, sizeof control);
    EXPECT_EQ(record.cbStruct, 148u);
    EXPECT_EQ(record.dwControlID, 0x1234u);
    EXPECT_EQ(record.dwControlType, 0x50030001u);
    EXPECT_STREQ(record.szShortName, "Vol");
    EXPECT_STREQ(record.szName, "Master Volume");
    EXPECT_EQ(record.lMinimum, -5);
    EXPECT_EQ(record.lMaximum, 65535);
    EXPECT_EQ(record.reserved[10], 0xEEEEEEEEu) << "the last 4 bytes lie beyond the platform's record";
}

TEST(MixerRecords, ControlTypeAndIdShareOneField)
{
    MIXERLINECONTROLSA request{};
    request.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    EXPECT_EQ(request.dwControlID, 0x50030001u);
    MIXERCONTROLDETAILS details{};
    details.hwndOwner = 9;
    EXPECT_EQ(details.cMultipleItems, 9u);
}

}  // namespace
}  // namespace pad
