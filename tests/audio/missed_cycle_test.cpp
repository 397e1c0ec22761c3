// SPDX-License-Identifier: GPL-3.0-or-later
// Frames that the output's server played without the mixer (a cycle this program missed): after them the mix
// must go on from where it would have stood had it rendered them, so that loops stay where the beat is. A second
// engine that renders every frame is the reference.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/audio/engine_fixture.h"

namespace pad::test {
namespace {

struct MissedCase {
    const char* name;
    bool loop;
    long sampleFrames;
    long before;  // rendered before the miss
    long missed;
    long after;  // rendered and compared after it
};

void PrintTo(const MissedCase& c, std::ostream* os)
{
    *os << c.name;
}

class MissedCycleTest : public EngineTest, public ::testing::WithParamInterface<MissedCase> {
protected:
    MissedCycleTest() : reference(std::make_unique<ManualDevice>(Rate, Period), AudioEngine::DefaultSlots) {}

    AudioEngine reference;
};

TEST_P(MissedCycleTest, TheMixGoesOnAsIfTheMissedFramesHadBeenRendered)
{
    const MissedCase& c = GetParam();
    const std::string path = files.path("ramp.wav");
    // Every frame of the sample its own value, so that a read position one frame off shows.
    writeSound(path, Rate, 2, c.sampleFrames,
               [&c](long frame, int channel) { return (channel ? -0.5f : 0.5f) * (frame + 1) / c.sampleFrames; },
               SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    StartTerms terms{c.loop, 1.0f};
    for (AudioEngine* each : {&engine, &reference}) {
        each->setGains(0, 1.0f, 1.0f);
        each->start(0, path, terms);
        each->loader().waitIdle();
    }
    auto& referenceDevice = static_cast<ManualDevice&>(reference.device());
    render(c.before);
    referenceDevice.render(static_cast<int>(c.before));

    engine.voiceMixer().skip(c.missed);
    referenceDevice.render(static_cast<int>(c.missed));

    const std::vector<float> heard = render(c.after);
    const std::vector<float> expected = referenceDevice.render(static_cast<int>(c.after));
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], expected[i]) << "frame " << i / 2 << " after the missed frames";
    EXPECT_EQ(engine.voiceMixer().framesRendered(), reference.voiceMixer().framesRendered());
    EXPECT_DOUBLE_EQ(engine.beatNow(), reference.beatNow());
    EXPECT_EQ(engine.isPlaying(0), reference.isPlaying(0));
    EXPECT_EQ(engine.voiceMixer().skippedFrames(), static_cast<uint64_t>(c.missed));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissedCycleTest,
    ::testing::Values(MissedCase{"OneShotWithinItsLength", false, 20000, 2048, 3000, 4096},
                      MissedCase{"OneShotThatEndsInTheMissedFrames", false, 4000, 1024, 5000, 2048},
                      MissedCase{"LoopThatWrapsInTheMissedFrames", true, 3000, 2048, 2500, 8000},
                      MissedCase{"LoopThatTurnsManyTimesInThem", true, 3000, 2048, 5 * 3000 + 700, 8000},
                      MissedCase{"LoopMissedToItsLoopPointExactly", true, 3000, 1000, 2000, 4000}),
    [](const ::testing::TestParamInfo<MissedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pad::test
