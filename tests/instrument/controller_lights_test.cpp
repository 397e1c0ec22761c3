// SPDX-License-Identifier: GPL-3.0-or-later
// A controller's lights follow the pads' buttons, whatever turned them: clicks, keys, notes, "SYN" and the tick.
// The lights' messages are kept as sent (the way they take to a controller through JACK is the MIDI tests' part),
// so that each case reads exactly which light changed, on which channel.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "instrument/controller_lights.h"
#include "tests/instrument/instrument_fixture.h"

namespace pad::test {
namespace {

using Message = std::array<int, 3>;
using Messages = std::vector<Message>;

Message on(int note, int channel = 0)
{
    return {0x90 | channel, note, 127};
}
Message off(int note, int channel = 0)
{
    return {0x80 | channel, note, 0};
}

class LightsTest : public InstrumentTest {
protected:
    ControllerLights& lights()
    {
        if (!m_lights)
            m_lights = std::make_unique<ControllerLights>(*form,
                                                          [this](std::uint8_t s, std::uint8_t n, std::uint8_t v) {
                                                              sent.push_back({s, n, v});
                                                          });
        return *m_lights;
    }
    Messages taken() { return std::exchange(sent, {}); }

    Messages sent;

private:
    std::unique_ptr<ControllerLights> m_lights;
};

// Pad n's note on a four-by-four controller: pad 1 is the top-left, note 48; pad 13 the bottom-left, note 36.
int noteOfPad(int n)
{
    const int row = (n - 1) / 4;
    const int column = (n - 1) % 4;
    return 36 + (3 - row) * 4 + column;
}

TEST_F(LightsTest, APadLightsWhileItsButtonIsRedWhateverTurnedIt)
{
    writePadSample(2, 0.2);
    Form1& f = load();
    lights();
    f.Command1.click();
    EXPECT_EQ(taken(), (Messages{on(48)}));
    f.Command1.click();
    EXPECT_EQ(taken(), (Messages{off(48)}));

    // A key (E: pad 7) and a note (36: pad 13).
    instrument().keyPressed({.keycode = 26});
    instrument().noteOn(36, 90);
    EXPECT_EQ(taken(), (Messages{on(noteOfPad(7)), on(36)}));

    // "SYN": pads 7 and 13 stop, every other pad starts, in pad order.
    f.Command19.click();
    Messages expected;
    for (int n = 1; n <= 16; ++n)
        expected.push_back(n == 7 || n == 13 ? off(noteOfPad(n)) : on(noteOfPad(n)));
    EXPECT_EQ(taken(), expected);

    // The tick turns the pads whose players stopped black: all but pad 2, which still plays its file, have none.
    settle();
    renderSeconds(0.05);
    f.Timer1.tick();
    expected.clear();
    for (int n = 1; n <= 16; ++n)
        if (n != 7 && n != 13 && n != 2)
            expected.push_back(off(noteOfPad(n)));
    EXPECT_EQ(taken(), expected);
    EXPECT_EQ(redPads(), std::vector<int>{2});
}

TEST_F(LightsTest, LightsAnswerOnTheChannelOfTheLastNoteOn)
{
    Form1& f = load();
    lights();
    lights().noteOnCameOn(9);
    instrument().noteOn(48);
    f.Command1.click();
    lights().noteOnCameOn(15);
    f.Command4.click();
    EXPECT_EQ(taken(), (Messages{on(48, 9), off(48, 9), on(51, 15)}));
}

TEST_F(LightsTest, PutsThatKeepTheColourAndOtherControlsSendNothing)
{
    Form1& f = load();
    lights();
    f.Timer1.tick();  // blackens the stopped pads again
    f.Command17.click();
    f.Command20.click();
    f.bCommand1.click();
    f.Check5.setValue(1);
    EXPECT_EQ(taken(), Messages{});
}

TEST_F(LightsTest, AConnectingControllerIsSentEveryPadsState)
{
    Form1& f = load();
    f.Command3.click();
    f.Command16.click();
    lights().noteOnCameOn(2);
    lights().sendState();
    Messages expected;
    for (int n = 1; n <= 16; ++n)
        expected.push_back(n == 3 || n == 16 ? on(noteOfPad(n), 2) : off(noteOfPad(n), 2));
    std::sort(expected.begin(), expected.end(), [](const Message& a, const Message& b) { return a[1] < b[1]; });
    Messages sentNow = taken();
    std::sort(sentNow.begin(), sentNow.end(), [](const Message& a, const Message& b) { return a[1] < b[1]; });
    EXPECT_EQ(sentNow, expected);
    // Then only changes again.
    f.Command3.click();
    EXPECT_EQ(taken(), (Messages{off(noteOfPad(3), 2)}));
}

}  // namespace
}  // namespace pad::test
