// SPDX-License-Identifier: GPL-3.0-or-later
// Notes heard before their click: after a handler the panel arms each pad that a note-on would start at once, the
// note fires it in the render that follows (as the JACK cycle does before the mix), and the note's click then
// shows the pad playing without starting it again. Every other pad waits for its click, as before.
#include <functional>
#include <string>

#include "platform/audio/quantise.h"
#include "tests/instrument/instrument_fixture.h"

namespace pad::test {
namespace {

// Note 36 plays pad 13 (index 12), whose default file is S13.mp3.
constexpr int Note = 36;
constexpr int Pad = 12;

class ArmedNotesTest : public InstrumentTest {
protected:
    // What the program does after every handler, then the renders that take the arm and the strike.
    std::vector<float> strike()
    {
        instrument().rearm();
        settle();
        renderSeconds(0.01);
        engine.strike(Note, 127, 0, ++m_sequence);
        return renderSeconds(0.2);
    }

private:
    uint32_t m_sequence = 0;
};

TEST_F(ArmedNotesTest, OnlyAPadThatTheNoteWouldStartAtOnceSoundsBeforeItsClick)
{
    struct Case {
        const char* name;
        std::function<void(Form1&, PanelInstrument&)> before;
        bool heard;
    };
    const std::vector<Case> cases{
        {"a stopped pad", [](Form1&, PanelInstrument&) {}, true},
        {"a loop, starting at once",
         [](Form1& f, PanelInstrument&) { f.loopCheckBox(Pad).setValue(CheckBox::Checked); }, true},
        {"a loop waiting for the beat",
         [](Form1& f, PanelInstrument&) {
             f.loopCheckBox(Pad).setValue(CheckBox::Checked);
             f.timing().setQuantise(Quantise::Beat);
         },
         false},
        {"a one-shot under the beat grid", [](Form1& f, PanelInstrument&) { f.timing().setQuantise(Quantise::Beat); },
         true},
        {"while a pad learns a note", [](Form1&, PanelInstrument& i) { i.learnNote(3); }, false},
        {"the note learnt by another pad", [](Form1&, PanelInstrument& i) { i.notes().learn(3, Note); }, false},
        {"a pad without a file", [this](Form1& f, PanelInstrument&) { f.PadSample(Pad) = files.path("none.mp3"); },
         false},
    };
    writePadSample(Pad + 1, 2.0);
    Form1& f = load();
    const std::string file = f.PadSample(Pad);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(f, instrument());
        const std::vector<float> out = strike();
        EXPECT_EQ(levelOf(out) > 0.02, c.heard);
        EXPECT_EQ(redPads(), std::vector<int>{}) << "the note's click has not come yet";
        f.padPlayer(Pad).close();
        f.timing().setQuantise(Quantise::Now);
        f.loopCheckBox(Pad).setValue(CheckBox::Unchecked);
        f.PadSample(Pad) = file;
        instrument().cancelLearning();
        instrument().notes().reset();
        renderSeconds(0.05);
    }
}

TEST_F(ArmedNotesTest, TheNotesClickShowsThePadPlayingAndTheNextNoteStopsIt)
{
    writePadSample(Pad + 1, 2.0);
    Form1& f = load();
    f.loopCheckBox(Pad).setValue(CheckBox::Checked);
    const std::vector<float> early = strike();
    ASSERT_GT(levelOf(early), 0.02);
    std::vector<uint32_t> begun;
    for (int slot = 0; slot < engine.slots(); ++slot)
        begun.push_back(engine.startedGeneration(slot));
    instrument().noteOn(Note, 127);
    EXPECT_EQ(redPads(), std::vector<int>{Pad + 1});
    EXPECT_EQ(f.padPlayer(Pad).playState(), MediaPlayer::Playing);
    EXPECT_TRUE(f.padPlayer(Pad).settings.getMode("loop"));
    instrument().rearm();
    settle();
    // Taken over, not started again: no slot has begun another start, and the tone goes on at its level.
    const std::vector<float> on = renderSeconds(0.2);
    for (int slot = 0; slot < engine.slots(); ++slot)
        EXPECT_EQ(engine.startedGeneration(slot), begun[static_cast<std::size_t>(slot)]) << "slot " << slot;
    EXPECT_NEAR(levelOf(on), levelOf(early), 0.02);
    EXPECT_NEAR(hzOf(on), padHz(Pad + 1), 3.0);
    instrument().noteOn(Note, 127);
    EXPECT_EQ(redPads(), std::vector<int>{});
    instrument().rearm();
    renderSeconds(0.05);
    EXPECT_LT(levelOf(renderSeconds(0.1)), 1e-4);
}

TEST_F(ArmedNotesTest, ANoteThatALearningPadTakesLeavesNothingPlaying)
{
    writePadSample(Pad + 1, 2.0);
    load();
    // Armed, and the strike fires; the window then hears of the note while a pad learns (its menu came between).
    const std::vector<float> early = strike();
    ASSERT_GT(levelOf(early), 0.02);
    instrument().learnNote(3);
    instrument().noteOn(Note, 127);
    EXPECT_EQ(instrument().notes().noteOf(3), Note);
    EXPECT_EQ(redPads(), std::vector<int>{});
    renderSeconds(0.05);
    EXPECT_LT(levelOf(renderSeconds(0.1)), 1e-4);
}

}  // namespace
}  // namespace pad::test
