// SPDX-License-Identifier: GPL-3.0-or-later
// SetVolume against the scripted mixer: the value written, the levels refused, the clean-up after each failing
// step, and the records and blocks the mixer is handed.
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/mixer/scripted_mixer_fixture.h"

namespace pad::test {
namespace {

using SetVolumeTest = ScriptedMixerFixture;

// The expected value is level × lMaximum / 100, with a tie going to the even neighbour. 50 × 65535
// / 100 = 32767.5 goes up to 32768, while 30 × 65535 / 100 = 19660.5 goes down to 19660, so
// neither always rounding halves up nor always cutting them off passes.
TEST_F(SetVolumeTest, TheValueIsTheLevelsShareOfTheMaximumWithHalvesToEven)
{
    struct Case {
        std::int32_t level;
        LONG lMinimum;
        LONG lMaximum;
        DWORD value;
    };
    const Case cases[] = {
        {50, 0, 65535, 32768},  // 32767.5
        {30, 0, 65535, 19660},  // 19660.5
        {10, 0, 65535, 6554},   // 6553.5
        {1, 0, 65535, 655},     // 655.35
        {99, 0, 65535, 64880},  // 64879.65
        {100, 0, 65535, 65535},
        {0, 0, 65535, 0},
        {0, 1000, 65535, 0},  // lMinimum plays no part
        {0, -65535, 65535, 0},
        {25, 0, 2, 0},  // 0.5
        {75, 0, 2, 2},  // 1.5
        {37, 0, 100, 37},
        // Products beyond 32 bits still give the exact share.
        {100, 0, 21474837, 21474837},
        {100, 0, std::numeric_limits<LONG>::max(), 2147483647},
        {50, 0, std::numeric_limits<LONG>::max(), 1073741824},  // 1073741823.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", lMaximum " + std::to_string(c.lMaximum));
        script->lMinimum = c.lMinimum;
        script->lMaximum = c.lMaximum;
        // Without this a call that wrote nothing could pass on the row before: three rows in
        // succession expect 0.
        script->values.clear();
        EXPECT_TRUE(form.SetVolume(c.level));
        EXPECT_EQ(script->values, std::vector<DWORD>{c.value});
    }
    expectNothingLeftOpen();
}

// The three levels are all ties at this maximum: 32767.5, 19660.5 and 6553.5. Rounding by the
// current mode would give 19661 for level 30 under FE_UPWARD, and 32767 and 6553 for levels 50 and
// 10 under FE_DOWNWARD or FE_TOWARDZERO, so each directed mode would miss at least one.
TEST_F(SetVolumeTest, HalvesGoToEvenWhateverTheRoundingMode)
{
    const int saved = std::fegetround();
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE("rounding mode " + std::to_string(mode));
        std::fesetround(mode);
        std::vector<DWORD> written;
        for (const std::int32_t level : {50, 30, 10}) {
            form.SetVolume(level);
            written.push_back(script->values.at(0));
        }
        // Put back before the check, so that neither a failure's report nor a later case runs
        // under the changed mode.
        std::fesetround(saved);
        EXPECT_EQ(written, (std::vector<DWORD>{32768, 19660, 6554}));
    }
}

TEST_F(SetVolumeTest, LevelsOutside0To100OpenNothing)
{
    // -1 and 101 are the nearest levels on either side of the range; the 32-bit extremes would
    // show a check that does arithmetic on the level first and overflows.
    for (const std::int32_t level :
         {-1, 101, -100, 1000, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(level);
        EXPECT_FALSE(form.SetVolume(level));
    }
    // openedDevices also lists an open that failed, so empty means that no open was even tried.
    EXPECT_TRUE(script->openedDevices.empty());
    EXPECT_EQ(globalMemoryCounts().liveBlocks, before.liveBlocks);
}

TEST_F(SetVolumeTest, EachFailingStepClosesAndFreesExactlyWhatItOpened)
{
    using Step = MixerScript::Step;
    struct Case {
        Step failAt;
        MMRESULT failure;
        int opens;  // 0 when the open itself failed
        bool linesAsked, controlsAsked, valueSet;
    };
    // The flags add up along the steps, and the failing step itself counts as asked: a refused
    // SetDetails still expects one set call. 0xFFFFFFFF is -1 when read as signed, so a test for
    // results above zero would take it for success.
    const Case cases[] = {
        {Step::Open, MMSYSERR_NODRIVER, 0, false, false, false},
        {Step::Open, MMSYSERR_BADDEVICEID, 0, false, false, false},
        {Step::LineInfo, MIXERR_INVALLINE, 1, true, false, false},
        {Step::LineControls, MIXERR_INVALCONTROL, 1, true, true, false},
        {Step::SetDetails, MIXERR_INVALVALUE, 1, true, true, true},
        {Step::SetDetails, 0xFFFFFFFF, 1, true, true, true},
    };
    // The script is reset in place, because the backend was given this same object in SetUp. The
    // counts thus start at zero for each row.
    for (const Case& c : cases) {
        SCOPED_TRACE("failing step " + std::to_string(static_cast<int>(c.failAt)) + " with " +
                     std::to_string(c.failure));
        *script = MixerScript{};
        script->failAt = c.failAt;
        script->failure = c.failure;
        EXPECT_FALSE(form.SetVolume(50));
        EXPECT_EQ(script->openedDevices, std::vector<UINT>{0});
        EXPECT_EQ(script->opens, c.opens);
        EXPECT_EQ(script->line.has_value(), c.linesAsked);
        EXPECT_EQ(script->controlsRequest.has_value(), c.controlsAsked);
        EXPECT_EQ(script->setCalls, c.valueSet ? 1 : 0);
        // Matters most for the last two steps: by then a block has been allocated for the query
        // that fails, and it has to be freed on that path too.
        expectNothingLeftOpen();
    }
    EXPECT_TRUE(program.messages.empty());
}

TEST_F(SetVolumeTest, TheRecordsCarryTheListedValues)
{
    // Distinctive ids, so that finding them in the later records shows they were carried over from
    // the mixer's answers and not left at a default.
    script->lineId = 0x00FF0003;
    script->controlId = 0x0000A5A6;
    ASSERT_TRUE(form.SetVolume(50));
    EXPECT_EQ(script->openedDevices, std::vector<UINT>{0});

    // The line query: zero-filled but for the size and the speakers component type.
    ASSERT_TRUE(script->line.has_value());
    MIXERLINEA expectedLine{};
    expectedLine.cbStruct = 168;
    expectedLine.dwComponentType = 4;
    // Comparing the whole record also catches a field that was filled in without being listed
    // here.
    EXPECT_EQ(std::memcmp(&*script->line, &expectedLine, sizeof(MIXERLINEA)), 0);
    EXPECT_EQ(script->lineQuery, MIXER_GETLINEINFOF_COMPONENTTYPE);

    // The control query names the line found and a 152-byte, zero-filled block of its own.
    ASSERT_TRUE(script->controlsRequest.has_value());
    const MIXERLINECONTROLSA& request = *script->controlsRequest;
    EXPECT_EQ(request.cbStruct, 24u);
    EXPECT_EQ(request.dwLineID, 0x00FF0003u);
    EXPECT_EQ(request.dwControlType, 0x50030001u);
    EXPECT_EQ(request.cControls, 1u);
    EXPECT_EQ(request.cbmxctrl, 152u);
    EXPECT_EQ(script->controlsQuery, MIXER_GETLINECONTROLSF_ONEBYTYPE);
    ASSERT_TRUE(witness->controlBlock.has_value());
    EXPECT_EQ(witness->controlBlock->address, request.pamxctrl);
    EXPECT_TRUE(witness->controlBlock->isBlockStart);
    EXPECT_EQ(witness->controlBlock->bytesFromAddress, 152u);
    EXPECT_EQ(witness->controlBlock->bytes, std::vector<unsigned char>(152, 0));
    // One more than at the start: the control block is the only one allocated so far.
    EXPECT_EQ(witness->controlBlock->liveBlocks, before.liveBlocks + 1);

    // The set names the control described and a 4-byte block holding the value; the control block is gone by then.
    ASSERT_TRUE(script->details.has_value());
    const MIXERCONTROLDETAILS& details = *script->details;
    EXPECT_EQ(details.cbStruct, 24u);
    EXPECT_EQ(details.dwControlID, 0x0000A5A6u);
    EXPECT_EQ(details.cChannels, 1u);
    EXPECT_EQ(details.cMultipleItems, 0u);
    EXPECT_EQ(details.cbDetails, 4u);
    EXPECT_EQ(script->detailsQuery, MIXER_SETCONTROLDETAILSF_VALUE);
    ASSERT_TRUE(witness->valueBlock.has_value());
    EXPECT_EQ(witness->valueBlock->address, details.paDetails);
    EXPECT_TRUE(witness->valueBlock->isBlockStart);
    EXPECT_EQ(witness->valueBlock->bytesFromAddress, 4u);
    // Again one more and not two, which is what shows that the control block was freed before the
    // set.
    EXPECT_EQ(witness->valueBlock->liveBlocks, before.liveBlocks + 1);
    // Holds only as long as the allocator does not hand the freed control block's address straight
    // out again.
    EXPECT_NE(witness->valueBlock->address, witness->controlBlock->address);
    EXPECT_EQ(script->values, std::vector<DWORD>{32768});

    // One open serves all three steps: the line query, the control query and the set.
    EXPECT_EQ(script->opens, 1);
    expectNothingLeftOpen();
}

}  // namespace
}  // namespace pad::test
