// SPDX-License-Identifier: GPL-3.0-or-later
// The output's life against a sound server of the test's own, which the test kills and starts again: the mix goes
// on on a silent clock while the server is away, and sound comes back without a new engine.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/audio/reconnecting_output.h"
#include "platform/api/media_player.h"
#include "tests/audio/monitor_recording.h"
#include "tests/audio/private_server.h"
#include "tests/audio/sound_files.h"
#include "tests/audio/within.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

TEST(OutputRecovery, PadsGoOnWhileTheServerIsAwayAndSoundComesBackWithIt)
{
    TempFolder files;
    PrivateServer server(files.path("server"));
    ASSERT_TRUE(server.run("start"));
    const std::string shortTone = files.path("short.wav");
    writeSound(shortTone, 44100, 2, 4410, sine(441.0, 0.5));

    auto engine = AudioEngine::openDefaultOutput(2);
    auto& output = dynamic_cast<ReconnectingOutput&>(engine->device());
    ASSERT_TRUE(output.sounding()) << output.describe();

    server.kill();
    EXPECT_TRUE(within(3000ms, [&] { return !output.sounding(); })) << "the loss was not noticed";
    EXPECT_EQ(output.describe(), "silent clock");
    // A pad started while there is no server still ends, so its button turns back.
    MediaPlayer player(*engine, 1);
    player.setURL(shortTone);
    EXPECT_TRUE(within(2000ms, [&] { return player.playState() == MediaPlayer::Stopped; }));

    ASSERT_TRUE(server.run("start"));
    EXPECT_TRUE(within(5000ms, [&] { return output.sounding(); })) << "the output did not come back";
    EXPECT_NE(output.describe().find(PrivateServer::defaultOutputWord()), std::string::npos) << output.describe();
    // And it is heard again at the new server's sink.
    MonitorRecording monitor(1.0);
    std::this_thread::sleep_for(300ms);
    player.settings.setMode("loop", true);
    player.setURL(shortTone);
    const auto heard = monitor.collect();
    player.close();
    EXPECT_NEAR(peak(heard, 0, 0, static_cast<long>(heard.size() / 2)), 0.125, 0.01);  // 0.5 at volume 50
}

}  // namespace
}  // namespace pad::test
