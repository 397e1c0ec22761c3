// SPDX-License-Identifier: GPL-3.0-or-later
// The master volume against the test environment's sound server: a PulseAudio null sink as default sink, reached
// through ALSA's "default" mixer. Each case first moves the sink's volume elsewhere with pactl, so that a set that
// does nothing cannot pass, and the sink's volume is put back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "panel/form1.h"
#include "platform/alsa/alsa_mixer_backend.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/api/mixer_backend.h"
#include "tests/alsa/sink_volume.h"
#include "tests/panel/test_program.h"

namespace pad {
namespace {

constexpr long kElsewhere = 24248;  // 37 %

struct MasterVolumeServer : ::testing::Test {
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
    Form1 form{engine, program};
    std::vector<long> sinkBefore;
    std::shared_ptr<MixerBackend> previous;

    void SetUp() override
    {
        const auto volume = test::readDefaultSinkVolume();
        ASSERT_TRUE(volume.has_value()) << "no sound server: source tools/sound-server.sh start";
        sinkBefore = volume->raw;
        previous = setMixerBackend(makeAlsaMixerBackend());  // the program's: ALSA
    }
    void TearDown() override
    {
        setMixerBackend(previous);
        if (!sinkBefore.empty())
            test::setDefaultSinkVolume(sinkBefore);
    }

    void moveSinkElsewhere() const
    {
        ASSERT_TRUE(test::setDefaultSinkVolume(std::vector<long>(sinkBefore.size(), kElsewhere)));
    }
    static std::vector<int> sinkPercents()
    {
        const auto now = test::readDefaultSinkVolume();
        return now ? now->percent : std::vector<int>{};
    }
    std::vector<int> everyChannelAt(int percent) const { return std::vector<int>(sinkBefore.size(), percent); }
};

TEST_F(MasterVolumeServer, TheTopTheMiddleAndTheBottomSetTheSinkTo100And50And0Percent)
{
    struct Case {
        std::int32_t position;
        int percent;
    };
    for (const Case c : {Case{0, 100}, Case{5, 50}, Case{10, 0}}) {
        SCOPED_TRACE(c.position);
        moveSinkElsewhere();
        form.Slider1.setValue(c.position);
        form.Slider1.mouseUp(1, 0, 0.0f, 0.0f);
        EXPECT_EQ(sinkPercents(), everyChannelAt(c.percent));
    }
    EXPECT_TRUE(program.messages.empty());
}

TEST_F(MasterVolumeServer, AnAcceptedSetReportsTrue)
{
    moveSinkElsewhere();
    EXPECT_TRUE(form.SetVolume(30));
    EXPECT_EQ(sinkPercents(), everyChannelAt(30));
}

}  // namespace
}  // namespace pad
