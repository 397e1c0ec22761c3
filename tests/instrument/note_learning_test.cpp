// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI learn on the instrument: the next note-on after "learn" becomes the pad's and plays nothing, a note another
// pad had moves, "forget" brings back the common layout's note, and the tooltips and the controller's lights
// follow the map, moving a lit pad's light to its new note.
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

class NoteLearningTest : public InstrumentTest {
protected:
    void SetUp() override
    {
        load();
        instrument().nameKeys(nullptr);
        instrument().onLearning([this](std::optional<int> pad) { waits.push_back(pad); });
        lights = std::make_unique<ControllerLights>(
            *form,
            [this](std::uint8_t s, std::uint8_t n, std::uint8_t v) {
                sent.push_back({s, n, v});
            },
            &instrument().notes());
    }
    Messages taken() { return std::exchange(sent, {}); }

    Messages sent;
    std::vector<std::optional<int>> waits;
    std::unique_ptr<ControllerLights> lights;
};

TEST_F(NoteLearningTest, TheNextNoteBecomesThePadsAndItsOldNotePlaysNothing)
{
    // Pad 7 is note 46 in the common layout.
    EXPECT_EQ(form->padButton(6).ToolTipText(), "Key E, MIDI note 46");
    instrument().learnNote(6);
    instrument().noteOn(60, 100);
    EXPECT_EQ(redPads(), std::vector<int>{}) << "the learnt note played";
    EXPECT_EQ(waits, (std::vector<std::optional<int>>{6, std::nullopt}));
    EXPECT_EQ(form->padButton(6).ToolTipText(), "Key E, MIDI note 60");

    instrument().noteOn(60);
    EXPECT_EQ(redPads(), std::vector<int>{7});
    instrument().noteOn(60);
    instrument().noteOn(46);
    EXPECT_EQ(redPads(), std::vector<int>{});

    // Pad 1 takes note 60: pad 7 has none until it forgets, then 46 again.
    instrument().learnNote(0);
    instrument().noteOn(60);
    EXPECT_EQ(instrument().notes().noteOf(6), PadNotes::None);
    EXPECT_EQ(form->padButton(6).ToolTipText(), "Key E, no MIDI note");
    instrument().notes().forget(6);
    instrument().noteOn(46);
    EXPECT_EQ(redPads(), std::vector<int>{7});
    instrument().noteOn(60);
    EXPECT_EQ(redPads(), (std::vector<int>{1, 7}));
}

TEST_F(NoteLearningTest, ACancelledWaitLearnsNothing)
{
    instrument().learnNote(0);
    instrument().cancelLearning();
    instrument().noteOn(48);
    EXPECT_EQ(redPads(), std::vector<int>{1});
    EXPECT_EQ(instrument().notes().noteOf(0), 48);
    EXPECT_EQ(waits, (std::vector<std::optional<int>>{0, std::nullopt}));
}

TEST_F(NoteLearningTest, ALitPadsLightMovesToItsNewNoteAndATakenNotesLightStaysWithItsNewPad)
{
    form->padButton(6).click();  // pad 7, note 46
    form->padButton(0).click();  // pad 1, note 48
    EXPECT_EQ(taken(), (Messages{{0x90, 46, 127}, {0x90, 48, 127}}));
    instrument().notes().learn(6, 60);
    EXPECT_EQ(taken(), (Messages{{0x80, 46, 0}, {0x90, 60, 127}}));
    // Pad 1 takes note 60 from pad 7: pad 7's light goes out, pad 1's moves from 48 to 60 and stays on.
    instrument().notes().learn(0, 60);
    EXPECT_EQ(taken(), (Messages{{0x80, 48, 0}, {0x80, 60, 0}, {0x90, 60, 127}}));
    form->padButton(6).click();
    EXPECT_EQ(taken(), Messages{}) << "pad 7 has no note to light";
    form->padButton(0).click();
    EXPECT_EQ(taken(), (Messages{{0x80, 60, 0}}));
}

}  // namespace
}  // namespace pad::test
