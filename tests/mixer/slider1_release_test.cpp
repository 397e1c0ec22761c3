// SPDX-License-Identifier: GPL-3.0-or-later
// Slider1's release: the level it passes for each position, what a release without a move and a move without a
// release do, and what a failed set looks like from outside.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/mixer/scripted_mixer_fixture.h"

namespace pad::test {
namespace {

struct Slider1ReleaseTest : ScriptedMixerFixture {
    void SetUp() override
    {
        ScriptedMixerFixture::SetUp();
        script->lMaximum = 100;  // the value written is then the level itself
    }
};

TEST_F(Slider1ReleaseTest, EachStepDownFromTheTopIsTenLess)
{
    ASSERT_EQ(form.Slider1.Min(), 0);
    ASSERT_EQ(form.Slider1.Max(), 10);
    std::vector<DWORD> levels;
    for (std::int32_t position = 0; position <= 10; ++position) {
        form.Slider1.setValue(position);
        // Button, shift and position are ignored: a right-button release with shift held does the same.
        if (position % 2 == 0)
            form.Slider1.mouseUp(1, 0, 100.0f, 2000.0f);
        else
            form.Slider1.mouseUp(2, 1, -5.0f, 0.0f);
        levels.push_back(script->values.at(0));
    }
    EXPECT_EQ(levels, (std::vector<DWORD>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    expectNothingLeftOpen();
}

TEST_F(Slider1ReleaseTest, OnlyAReleaseSetsTheVolumeAndEveryReleaseSetsItAgain)
{
    // A move by the keyboard puts Value and raises no release.
    form.Slider1.setValue(3);
    form.Slider1.setValue(7);
    EXPECT_EQ(script->openedDevices.size(), 0u);
    form.Slider1.mouseUp(1, 0, 0.0f, 0.0f);
    form.Slider1.mouseUp(1, 0, 0.0f, 0.0f);
    EXPECT_EQ(script->opens, 2);
    EXPECT_EQ(script->setCalls, 2);
    EXPECT_EQ(script->values, std::vector<DWORD>{30});
}

TEST_F(Slider1ReleaseTest, AFailedSetShowsNothingAndLeavesTheSliderWhereItWas)
{
    using Step = MixerScript::Step;
    for (const Step failAt : {Step::Open, Step::LineInfo, Step::LineControls, Step::SetDetails}) {
        SCOPED_TRACE(static_cast<int>(failAt));
        script->failAt = failAt;
        form.Slider1.setValue(4);
        EXPECT_NO_THROW(form.Slider1.mouseUp(1, 0, 0.0f, 0.0f));
        EXPECT_EQ(form.Slider1.Value(), 4);
        expectNothingLeftOpen();
    }
    EXPECT_TRUE(program.messages.empty());
    EXPECT_FALSE(form.Visible());
}

TEST_F(Slider1ReleaseTest, PositionsBeyondTheStoredRange)
{
    // Only a slider given a wider range can get here. A level outside 0..100 opens nothing; a level that does not
    // fit in 32 bits is an overflow, an error of the handler, and opens nothing either.
    form.Slider1.setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    struct Case {
        std::int32_t position;
        bool overflows;
    };
    const Case cases[] = {
        {-1, false},         // level 110
        {11, false},         // level -10
        {214748364, false},  // 10 × v = 2147483640, level -2147483540
        {214748365, true},   // 10 × v does not fit
        {-214748364, true},  // 10 × v fits, 100 − 10 × v does not
        {std::numeric_limits<std::int32_t>::min(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        form.Slider1.setValue(c.position);
        if (c.overflows)
            EXPECT_THROW(form.Slider1.mouseUp(1, 0, 0.0f, 0.0f), std::overflow_error);
        else
            EXPECT_NO_THROW(form.Slider1.mouseUp(1, 0, 0.0f, 0.0f));
    }
    EXPECT_TRUE(script->openedDevices.empty());
    EXPECT_EQ(globalMemoryCounts().liveBlocks, before.liveBlocks);
}

}  // namespace
}  // namespace pad::test
