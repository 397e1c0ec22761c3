// SPDX-License-Identifier: GPL-3.0-or-later
// The sound server lost while pads play: killed (kill -9) and started again, or its device taken away and put
// back while it runs. The panel goes on answering clicks meanwhile, and the pads are heard at the sink again
// without a restart of the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "tests/audio/monitor_recording.h"
#include "tests/load/panel_on_private_servers.h"
#include "tests/load/waiting.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

// Seconds from the start of the recording to its first frame louder than the threshold, or -1.
double firstSound(const std::vector<float>& stereo, float threshold)
{
    for (std::size_t i = 0; i < stereo.size(); ++i)
        if (stereo[i] > threshold || stereo[i] < -threshold)
            return static_cast<double>(i / 2) / 44100.0;
    return -1;
}

class ServerLoss : public PanelOnPrivateServers {
protected:
    // Pad 1 and background pad 1 loop for as long as the test runs, and are heard.
    void SetUp() override
    {
        PanelOnPrivateServers::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram());
        x.click(centreOf("Command17"));
        x.click(padButton(1));
        x.click(centreOf("bCommand1"));
        ASSERT_TRUE(becomes(x, padButton(1), Red, 5s));
        const auto before = MonitorRecording(1.0).collect();
        ASSERT_GT(peak(before, 0, 0, static_cast<long>(before.size() / 2)), 0.01) << "not heard at the start";
    }

    // Pad 2 on and off, three times over, each answered on the screen; then a while for the loss to be noticed
    // and a retry to fail.
    void clicksAreAnsweredWithoutSound()
    {
        const auto since = std::chrono::steady_clock::now();
        for (int round = 0; round < 3; ++round) {
            x.click(padButton(2));
            EXPECT_TRUE(becomes(x, padButton(2), Red, 3s)) << "round " << round << ": pad 2 did not start";
            x.click(padButton(2));
            EXPECT_TRUE(becomes(x, padButton(2), Black, 3s)) << "round " << round << ": pad 2 did not stop";
        }
        ASSERT_TRUE(x.ping(program->window(), 5s)) << "the panel stopped answering:\n" << program->standardError();
        std::this_thread::sleep_until(since + 2500ms);
        ASSERT_TRUE(program->running()) << program->standardError();
        EXPECT_EQ(x.pixel(padButton(1)), Red) << "pad 1 stopped while there was no sound";
    }

    // The engine tries its output again once a second; listening starts as the server is back.
    void padOneIsHeardAgain(const char* after)
    {
        const auto heard = MonitorRecording(4.0).collect();
        const double at = firstSound(heard, 0.01f);
        ASSERT_GE(at, 0) << "pad 1 was not heard again:\n" << program->standardError();
        std::printf("sound back at the sink's monitor %.2f s after %s\n", at, after);
        RecordProperty("sound_back_s", std::to_string(at));
        endWithIo(60000);
    }
};

TEST_F(ServerLoss, KilledAndStartedAgainThePanelAnswersMeanwhileAndSoundComesBack)
{
    sound.kill();
    clicksAreAnsweredWithoutSound();
    ASSERT_TRUE(sound.start()) << "the sound server did not start again";
    padOneIsHeardAgain("the server's start script returned (a few tenths of a second after it answers)");
}

// The sink goes while the server stays: the output waits for a sink of that server (SDL 2.26's pulseaudio driver,
// tried there, read a null default sink name and ended the program on a segmentation fault).
TEST_F(ServerLoss, ItsDeviceRemovedAndPutBackThePanelAnswersMeanwhileAndSoundComesBack)
{
    ASSERT_TRUE(sound.pactl("unload-module module-null-sink"));
    clicksAreAnsweredWithoutSound();
    ASSERT_TRUE(sound.pactl("load-module module-null-sink sink_name=padsink rate=44100 channels=2 norewinds=1"));
    ASSERT_TRUE(sound.pactl("set-default-sink padsink"));
    ASSERT_TRUE(sound.pactl("set-default-source padsink.monitor"));
    padOneIsHeardAgain("the sink was loaded again");
}

}  // namespace
}  // namespace pad::test
