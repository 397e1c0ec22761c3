// SPDX-License-Identifier: GPL-3.0-or-later
// Loops started on the bar, through the real window on the test command's sound server: two pads pressed apart
// under --quantise bar at 120 BPM begin a whole number of 2 s bars apart at the sink's monitor, and the pad that
// waits blinks red and black until its bar. Under Link and through SYN's menu, pad 3 is pressed 1.3 s after pad 2
// is heard.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "tests/audio/sound_files.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/e2e/sound_reading.h"

namespace pad::test {
namespace {

constexpr long BarFrames = 88200;  // 2.000 s at 44.1 kHz

// The first frame of the channel above the level, -1 when there is none.
long onset(const std::vector<float>& stereo, int channel, float level)
{
    for (long frame = 0; frame < frameCount(stereo); ++frame)
        if (std::abs(stereo[static_cast<std::size_t>(frame * 2 + channel)]) > level)
            return frame;
    return -1;
}

class InTimeHeardTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        // A one-bar loop on each of pads 2 and 3, each on a channel of its own so that the monitor tells their
        // onsets apart. Both begin at their peak, so the fade-in alone shapes the onset, alike for both. WAV data
        // under the kit's names (the decoder goes by content): an MP3's coder smears an onset by its frequency.
        const long bar = BarFrames;
        writeSound(kit.path("S2.mp3"), 44100, 2, bar, [](long frame, int channel) {
            return channel == 0 ? static_cast<float>(0.5 * std::cos(2 * M_PI * 500.0 * frame / 44100)) : 0.0f;
        });
        writeSound(kit.path("S3.mp3"), 44100, 2, bar, [](long frame, int channel) {
            return channel == 1 ? static_cast<float>(0.5 * std::cos(2 * M_PI * 900.0 * frame / 44100)) : 0.0f;
        });
        // A long period: a busy machine's dropout would put a gap in the monitor's timeline, and the frame of a
        // waiting start does not depend on the period anyway.
        m_programArguments = {
            "--kit", QString::fromStdString(kit.root()), "--quantise", "bar", "--tempo", "120", "--period", "1024"};
    }

    // Pad 2 has begun once it shows red for longer than a blink.
    bool padTwoBegins()
    {
        auto redSince = std::chrono::steady_clock::time_point{};
        return desk().waitForScreen(
            [&](const QImage& s) {
                if (!near(colourAt(s, padCentre(2)), Red)) {
                    redSince = {};
                    return false;
                }
                if (redSince == std::chrono::steady_clock::time_point{})
                    redSince = std::chrono::steady_clock::now();
                return std::chrono::steady_clock::now() - redSince > std::chrono::milliseconds(600);
            },
            ShowsWithinMs);
    }

    // Pad 2, then pad 3 1.3 s after pad 2 is heard; how many frames apart they began at the monitor (-1: one was
    // never heard).
    long padsTwoAndThreeApart()
    {
        loopEveryPad();
        MonitorCapture heard;
        if (!heard.start())
            return -1;
        clickPad(2);
        if (!padTwoBegins())
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        clickPad(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(5500));
        const std::vector<float> playing = heard.stop();
        const long second = onset(playing, 0, 0.02f);
        const long third = onset(playing, 1, 0.02f);
        return second < 0 || third < 0 ? -1 : third - second;
    }

    TempFolder kit;
};

TEST_F(InTimeHeardTest, TwoLoopsPressedApartBeginWholeBarsApartAndTheWaitingPadBlinks)
{
    loopEveryPad();
    MonitorCapture heard;
    ASSERT_TRUE(heard.start());
    clickPad(2);
    ASSERT_TRUE(padTwoBegins());
    // Pad 2 began less than a second ago, so pad 3 pressed now waits for most of a bar: it shows red and black in
    // turn meanwhile.
    clickPad(3);
    bool sawRed = false;
    bool sawBlack = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
    while (std::chrono::steady_clock::now() < until && !(sawRed && sawBlack)) {
        const QColor at = colourAt(shot(), padCentre(3));
        sawRed = sawRed || near(at, Red);
        sawBlack = sawBlack || near(at, Black);
    }
    EXPECT_TRUE(sawRed && sawBlack) << "pad 3 did not blink while it waited";
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    EXPECT_TRUE(near(colourAt(shot(), padCentre(3)), Red)) << "pad 3 is not red once begun";
    const std::vector<float> playing = heard.stop();

    const long second = onset(playing, 0, 0.02f);
    const long third = onset(playing, 1, 0.02f);
    ASSERT_GE(second, 0) << "pad 2 never heard";
    ASSERT_GE(third, 0) << "pad 3 never heard";
    const double bars = static_cast<double>(third - second) / BarFrames;
    std::printf("pads 2 and 3 began %ld frames apart\n", third - second);
    EXPECT_GE(std::lround(bars), 1);
    // Within a millisecond of a whole number of bars.
    EXPECT_LE(std::abs(third - second - std::lround(bars) * BarFrames), 44)
        << "pads 2 and 3 began " << (third - second) << " frames apart";
}

// The same in a Link session that another program began at 100 BPM: the panel, started with --link, takes the
// session's tempo, and its loops begin a whole number of 2.4 s bars apart.
class LinkHeardTest : public InTimeHeardTest {
protected:
    void prepare() override
    {
        InTimeHeardTest::prepare();
        if (HasFatalFailure())
            return;
        if (!hasMulticastInterface())
            GTEST_SKIP() << "no network interface that is up carries multicast (loopback alone does not carry "
                            "Link's discovery)";
        m_peer.start(LINK_PEER, {"100"});
        ASSERT_TRUE(m_peer.waitForStarted(5000));
        ASSERT_TRUE(m_peer.waitForReadyRead(5000));
        // Of two sessions that meet, the one begun more than half a second earlier is kept: the peer's.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        m_programArguments << "--link";
    }
    void TearDown() override
    {
        InTimeHeardTest::TearDown();
        m_peer.closeWriteChannel();
        if (!m_peer.waitForFinished(5000))
            m_peer.kill();
    }
    static bool hasMulticastInterface()
    {
        return QProcess::execute("sh", {"-c", "ip -o link show up | grep -v LOOPBACK | grep -q MULTICAST"}) == 0;
    }

    QProcess m_peer;
};

// 2.4 s at 44.1 kHz: a bar of four beats at 100 BPM.
constexpr long BarAt100 = 105840;

TEST_F(LinkHeardTest, LoopsBeginWholeSessionBarsApart)
{
    const long apart = padsTwoAndThreeApart();
    ASSERT_GT(apart, 0) << "pads 2 and 3 were not both heard";
    std::printf("in the session, pads 2 and 3 began %ld frames apart\n", apart);
    const long bars = std::lround(static_cast<double>(apart) / BarAt100);
    EXPECT_GE(bars, 1);
    // In a session the grid is placed by the host's clock, read at the pulse server's callbacks, which come in
    // bursts of a 1024-frame period, so each start may be placed up to a period late (31 ms apart seen through
    // PipeWire's pulse server, 7.6 ms under AddressSanitizer on two busy cores). What is judged here is the
    // session's bar: a beat off would be 26460 frames. The frame is judged in tests/link, against a peer on JACK,
    // where the engine comes within a frame.
    EXPECT_LE(std::abs(apart - bars * BarAt100), 2 * 1024) << "pads 2 and 3 began " << apart << " frames apart";
}

// The same chosen on SYN's menu: a right-click, "Start loops on the next bar", then "Tempo..." and 100 in its
// dialog.
class TempoMenuTest : public InTimeHeardTest {
protected:
    void prepare() override
    {
        InTimeHeardTest::prepare();
        m_programArguments = {"--kit", QString::fromStdString(kit.root()), "--period", "1024"};
    }

    // Right-click on SYN, then the menu's entry by its place: 1 at once, 2 beat, 3 bar, 4 tempo, 5 Link.
    void chooseOnSyn(int entry) { chooseOnMenu("Command19", entry); }
};

TEST_F(TempoMenuTest, TheBarAndTheTempoChosenOnSynsMenuHold)
{
    chooseOnSyn(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    chooseOnSyn(4);
    // The dialog opens with the tempo in its number box, selected.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    desk().pressKey("ctrl+a");
    desk().typeText("100");
    desk().pressKey("Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const long apart = padsTwoAndThreeApart();
    ASSERT_GT(apart, 0) << "pads 2 and 3 were not both heard";
    std::printf("chosen on the menu, pads 2 and 3 began %ld frames apart\n", apart);
    const long bars = std::lround(static_cast<double>(apart) / BarAt100);
    EXPECT_GE(bars, 1);
    EXPECT_LE(std::abs(apart - bars * BarAt100), 44) << "pads 2 and 3 began " << apart << " frames apart";
}

}  // namespace
}  // namespace pad::test
