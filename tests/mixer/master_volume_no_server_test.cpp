// SPDX-License-Identifier: GPL-3.0-or-later
// The master volume where no sound server can be reached: PULSE_SERVER points at a socket that does not exist, set
// in main before ALSA reads its configuration, so ALSA's "default" is not the PulseAudio plugin. Without a sound
// card it is then no device at all; with one it would be that card, so the cases skip.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "panel/form1.h"
#include "platform/alsa/alsa_mixer_backend.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/api/global_memory.h"
#include "platform/api/mixer_backend.h"
#include "tests/panel/test_program.h"

namespace pad {
namespace {

constexpr const char* kMissingServer = "unix:/nonexistent/pad-no-sound-server/native";

bool machineHasSoundCard()
{
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

struct MasterVolumeNoServer : ::testing::Test {
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
    Form1 form{engine, program};
    std::shared_ptr<MixerBackend> previous;

    void SetUp() override
    {
        ASSERT_STREQ(std::getenv("PULSE_SERVER"), kMissingServer);
        if (machineHasSoundCard())
            GTEST_SKIP() << "with a sound card, ALSA's default is that card";
        previous = setMixerBackend(makeAlsaMixerBackend());  // the program's: ALSA
    }
    void TearDown() override { setMixerBackend(previous); }
};

// Reported, not asserted: the ctest timeout is the guard against a hang.
void report(const char* what, std::chrono::steady_clock::time_point start)
{
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << what << " took " << ms << " ms\n";
}

TEST_F(MasterVolumeNoServer, ASliderReleaseDoesNothingVisible)
{
    const GlobalMemoryCounts before = globalMemoryCounts();
    form.Slider1.setValue(5);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(form.Slider1.mouseUp(1, 0, 0.0f, 0.0f));
    report("a slider release", start);
    EXPECT_EQ(form.Slider1.Value(), 5);
    EXPECT_TRUE(program.messages.empty());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(program.ends, 0);
    EXPECT_EQ(globalMemoryCounts().liveBlocks, before.liveBlocks);
}

TEST_F(MasterVolumeNoServer, SetVolumeReturnsFalse)
{
    for (const std::int32_t level : {0, 50, 100}) {
        SCOPED_TRACE(level);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(form.SetVolume(level));
        report("SetVolume", start);
    }
}

}  // namespace
}  // namespace pad

int main(int argc, char** argv)
{
    setenv("PULSE_SERVER", pad::kMissingServer, 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
