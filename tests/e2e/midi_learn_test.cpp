// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI learn from a controller on a real JACK server of the test's own: pad 7 is told to learn from its menu (a
// right-click), blinks until a note-on comes, and from then on that note plays it and its old note plays nothing;
// the set saved then keeps the note. Escape ends a wait without learning, and "Forget" gives the pad its note of
// the common layout back.
#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "sets/set_file.h"
#include "tests/audio/sound_files.h"
#include "tests/e2e/panel_fixture.h"
#include "tests/midi/midi_server.h"
#include "tests/midi/note_sender.h"

namespace pad::test {
namespace {

// The frame that blinks over a pad that waits for its note.
const QColor BlinkYellow(255, 200, 0);

class MidiLearnTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        HeardPanelTest::prepare();
        m_programArguments << "--output"
                           << "pulse";
        ::unsetenv("JACK_DEFAULT_SERVER");
        m_server = std::make_unique<MidiServer>(256);
        if (m_server->skip())
            GTEST_SKIP() << m_server->problem();
        ASSERT_EQ(m_server->problem(), "");
    }
    void TearDown() override
    {
        HeardPanelTest::TearDown();
        m_server.reset();
    }

    // Right-clicks pad n and picks the menu's entry (1: "Learn MIDI note", 2: "Forget MIDI note") with the keys.
    void choose(int n, int entry)
    {
        click(padCentre(n), 3);
        ASSERT_TRUE(pollUntil([&] { return desk().programWindows().size() == 2; }, ShowsWithinMs)) << "no menu";
        for (int i = 0; i < entry; ++i)
            desk().pressKey("Down");
        desk().pressKey("Return");
        ASSERT_TRUE(pollUntil([&] { return desk().programWindows().size() == 1; }, ShowsWithinMs));
    }

    static bool framed(const QImage& s, int n)
    {
        const QRect pad = controlBox("Command" + std::to_string(n));
        int yellow = 0;
        for (int y = pad.top(); y <= pad.bottom(); ++y)
            for (int x = pad.left(); x <= pad.right(); ++x)
                yellow += near(colourAt(s, {x, y}), BlinkYellow, 30);
        return yellow > 40;
    }
    // Seen framed and not framed within the time: it blinks.
    bool blinks(int n)
    {
        bool on = false, off = false;
        desk().waitForScreen(
            [&](const QImage& s) {
                (framed(s, n) ? on : off) = true;
                return on && off;
            },
            ShowsWithinMs);
        return on && off;
    }
    bool staysUnframed(int n)
    {
        return !desk().waitForScreen([&](const QImage& s) { return framed(s, n); }, 1000);
    }
    // Nothing turns red for a while after a note: the note plays no pad.
    bool noPadTurnsRed()
    {
        return !desk().waitForScreen(
            [](const QImage& s) {
                for (int n = 1; n <= 16; ++n)
                    if (near(colourAt(s, padCentre(n)), Red))
                        return true;
                return false;
            },
            1000);
    }

    TempFolder m_sets;

private:
    std::unique_ptr<MidiServer> m_server;
};

TEST_F(MidiLearnTest, PadSevenLearnsNoteSixtyLosesFortySixAndTheSetKeepsIt)
{
    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    loopEveryPad();
    // Before: note 46 plays pad 7 (its place in the common layout), note 60 nothing.
    controller.send({0x90, 46, 100});
    ASSERT_TRUE(padBecomes(7, Red));
    controller.send({0x90, 46, 100});
    ASSERT_TRUE(padBecomes(7, Black));

    choose(7, 1);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(blinks(7)) << "pad 7 does not blink while it waits";
    controller.send({0x9B, 60, 90});  // on channel 12: any channel teaches
    EXPECT_TRUE(staysUnframed(7)) << "pad 7 still waits after the note";
    EXPECT_TRUE(noPadTurnsRed()) << "the note that was learnt also played";

    controller.send({0x90, 60, 100});
    EXPECT_TRUE(padsBecome([](int n) { return n == 7 ? Red : Black; })) << "note 60 does not start pad 7";
    controller.send({0x90, 60, 100});
    EXPECT_TRUE(padsBecome([](int) { return Black; })) << "note 60 does not stop pad 7";
    controller.send({0x90, 46, 100});
    EXPECT_TRUE(noPadTurnsRed()) << "note 46 still plays a pad";

    const std::string set = m_sets.path("learnt.padset");
    desk().pressKey("ctrl+s");
    ASSERT_TRUE(desk().waitForWindowNamed("Save set", true, ShowsWithinMs));
    desk().typeText(QString::fromStdString(set));
    desk().pressKey("Return");
    ASSERT_TRUE(pollUntil([&] { return readSetFile(set).set.has_value(); }, ShowsWithinMs)) << "no set saved";
    const SetReading reading = readSetFile(set);
    ASSERT_TRUE(reading.set->notes);
    EXPECT_EQ((*reading.set->notes)[6], 60);
    for (int pad = 0; pad < 16; ++pad)
        EXPECT_NE((*reading.set->notes)[pad], 46) << "pad " << pad + 1 << " holds note 46";
    ASSERT_TRUE(pollUntil([&] { return desk().panelIsActive(); }, ShowsWithinMs));

    // "Forget" gives note 46 back to pad 7.
    choose(7, 2);
    if (HasFatalFailure())
        return;
    controller.send({0x90, 46, 100});
    EXPECT_TRUE(padsBecome([](int n) { return n == 7 ? Red : Black; })) << "note 46 is not pad 7's again";
    controller.send({0x90, 46, 100});
    EXPECT_TRUE(padsBecome([](int) { return Black; }));
}

TEST_F(MidiLearnTest, EscapeEndsTheWaitAndTheNoteThenPlaysAsBefore)
{
    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    choose(1, 1);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(blinks(1));
    ASSERT_TRUE(pollUntil([&] { return desk().panelIsActive(); }, ShowsWithinMs));
    desk().pressKey("Escape");
    EXPECT_TRUE(staysUnframed(1)) << "Escape did not end the wait";
    // Note 48 is pad 1's in the common layout: it plays pad 1 rather than being learnt.
    controller.send({0x90, 48, 100});
    EXPECT_TRUE(padBecomes(1, Red));
}

// A set in which pad 7 has learnt note 60, named on the command line: the program starts with the note learnt.
class LearntSetTest : public MidiLearnTest {
protected:
    void prepare() override
    {
        MidiLearnTest::prepare();
        if (IsSkipped() || HasFatalFailure())
            return;
        PadSet set;
        for (int i = 0; i < 16; ++i)
            set.pads[i].sample = programFolder() + "/S" + std::to_string(i + 1) + ".mp3";
        set.background = {programFolder() + "/B1.mp3", programFolder() + "/B2.mp3"};
        std::array<int, 16> notes{};
        for (int i = 0; i < 16; ++i)
            notes[i] = 36 + (3 - i / 4) * 4 + i % 4;
        notes[6] = 60;
        set.notes = notes;
        std::string error;
        ASSERT_TRUE(writeSetFile(set, m_sets.path("learnt.padset"), error)) << error;
        m_programArguments << QString::fromStdString(m_sets.path("learnt.padset"));
    }
};

TEST_F(LearntSetTest, TheSetsLearntNotePlaysItsPadFromTheStart)
{
    NoteSender controller("Pad Sampler", "Pad Sampler");
    ASSERT_EQ(controller.problem(), "");
    loopEveryPad();
    controller.send({0x90, 46, 100});
    EXPECT_TRUE(noPadTurnsRed()) << "note 46 plays a pad";
    controller.send({0x90, 60, 100});
    EXPECT_TRUE(padsBecome([](int n) { return n == 7 ? Red : Black; })) << "note 60 does not start pad 7";
    controller.send({0x90, 48, 100});
    EXPECT_TRUE(padsBecome([](int n) { return n == 7 || n == 1 ? Red : Black; })) << "pad 1 keeps note 48";
}

}  // namespace
}  // namespace pad::test
