// SPDX-License-Identifier: GPL-3.0-or-later
// The capture source missing when rec is clicked: the program's default source names a source the server does not
// have, as a chosen microphone that has been unplugged. The message box shows and is dismissed with Return, and
// the panel is left consistent: rec red without its "REC" caption, the clock not running, no file left behind.
// With the source there (the sink's monitor under that name), the next rec records what the pads play.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/audio/monitor_recording.h"
#include "tests/load/panel_on_private_servers.h"
#include "tests/load/waiting.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Pixels inside rec's border that are not its red: its caption, when it has one, is drawn there.
int inkOnRec(XSession& x)
{
    const Point centre = centreOf("rec");
    int ink = 0;
    for (int dx = -12; dx <= 12; ++dx)
        for (int dy = -7; dy <= 7; ++dy)
            ink += x.pixel({centre.x + dx, centre.y + dy}) != Red;
    return ink;
}

std::vector<std::filesystem::path> takes(const std::string& folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".WAV")
            found.push_back(entry.path());
    return found;
}

// The client library's own default source for the program; the output keeps the server's default sink.
const char* const Microphone = "padmic";

class CaptureMissing : public PanelOnPrivateServers {};

TEST_F(CaptureMissing, RecShowsTheMessageBoxLeavesThePanelConsistentAndRecordsOnceTheSourceIsBack)
{
    if (!sound.refusesMissingSource(Microphone))
        GTEST_SKIP() << "this sound server records a stream for a missing source from its default source, so there "
                        "is no missing capture to show (PipeWire's pulse server)";
    newProgram().setEnvironment("PULSE_SOURCE", Microphone);
    ASSERT_NO_FATAL_FAILURE(startProgram());
    PanelProgram& program = *this->program;
    const Point rec = centreOf("rec");
    // Its colour is read off the caption, near the upper left corner.
    const Point recBody{rec.x - 12, rec.y - 8};
    // Mapped is not yet painted on a loaded machine.
    ASSERT_TRUE(within(10s, [&] { return x.pixel(recBody) == Red; })) << "rec is not red at start";
    ASSERT_TRUE(x.ping(program.window(), 10s));
    const int idleInk = inkOnRec(x);

    x.click(rec);
    ASSERT_TRUE(within(10s, [&] { return x.visibleWindowsOf("padsampler").size() == 2; })) << "no message box:\n"
                                                                                           << program.standardError();
    // A box mapped on a loaded machine may not have the keyboard yet; a person presses Return again.
    bool closed = false;
    for (int press = 0; press < 10 && !closed; ++press) {
        x.pressKey("Return");
        closed = within(1s, [&] { return x.visibleWindowsOf("padsampler").size() == 1; });
    }
    ASSERT_TRUE(closed) << "the message box did not close on Return";

    // Consistent: idle again (red, no caption) and staying so over more than two ticks, which would blink a
    // running clock's rec; no take left behind.
    ASSERT_TRUE(x.ping(program.window(), 5s));
    EXPECT_EQ(inkOnRec(x), idleInk) << "rec still shows a caption";
    const auto watchUntil = Clock::now() + 2500ms;
    int notRed = 0;
    while (Clock::now() < watchUntil) {
        notRed += x.pixel(recBody) != Red;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(notRed, 0) << "rec blinks: the clock runs after a failed start";
    EXPECT_TRUE(takes(files.root()).empty());

    // The source there: the sink's monitor under the name the program asks for. Pad 1 loops into the take.
    ASSERT_TRUE(
        sound.pactl(std::string("load-module module-remap-source master=padsink.monitor source_name=") + Microphone));
    x.click(centreOf("Command17"));
    x.click(padButton(1));
    ASSERT_TRUE(within(5s, [&] { return x.pixel(padButton(1)) == Red; }));

    MonitorRecording lowLatencyReader(8.0);  // keeps the null sink from rendering in bursts of seconds
    x.click(rec);
    EXPECT_TRUE(within(3s, [&] { return x.pixel(recBody) == LightRed; })) << "rec does not blink: no clock";
    EXPECT_EQ(x.visibleWindowsOf("padsampler").size(), 1u) << "a message box at the second rec";
    std::this_thread::sleep_for(2500ms);
    x.click(centreOf("stop"));
    ASSERT_TRUE(within(10s, [&] { return takes(files.root()).size() == 1; })) << program.standardError();
    ASSERT_TRUE(x.ping(program.window(), 10s));
    EXPECT_EQ(x.pixel(recBody), Red);

    const std::string take = takes(files.root()).front().string();
    SF_INFO info{};
    SNDFILE* file = sf_open(take.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << take;
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_GT(info.frames, 2 * 44100) << "the take is shorter than the time between rec and stop";
    EXPECT_GT(peak(frames, 0, 0, static_cast<long>(info.frames)), 0.01) << "pad 1 is not in the take";

    endWithIo(60000);
}

}  // namespace
}  // namespace pad::test
