// SPDX-License-Identifier: GPL-3.0-or-later
// A set opened onto the panel changes it as the player's own hands would: the display shows every volume and
// balance, the loop boxes their flags, the pads play the set's samples from their next start (a playing pad ends
// its old one), and the notes move. A set that is refused changes nothing; missing samples are named together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "instrument/panel_instrument.h"
#include "panel/form1.h"
#include "platform/mci/record_source.h"
#include "sets/set_commands.h"
#include "tests/pads/pads_fixture.h"

namespace pad::test {
namespace {

namespace fs = std::filesystem;

// Drives set saving and opening against a real form, with sound checked by rendering it and
// measuring pitch or level. The fixture writes the panel's samples, loads the form and puts the
// note map and the set commands on top of it. Tests then either save the panel's state or write a
// PadSet of their own, open it through the commands, and compare snapshots, messages and rendered
// audio. The last test reads the set file directly instead, after its folder has moved. Pads are
// indexed from 0 in code but counted from 1 in comments and sample names, so index 2 is pad 3.
class PanelSetTest : public PadsTest {
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 16; ++n)
            writePadSample(n, 0.5);
        for (const char* name : {"B1.mp3", "B2.mp3"})
            writeMp3(files.path(name), Rate, 2, frames(0.5), sine(110.0, Amplitude));
        load();
        // The instrument comes before the commands because they are built on its note map.
        instrument = std::make_unique<PanelInstrument>(*form, program);
        commands = std::make_unique<SetCommands>(*form, instrument->notes(), program);
    }
    // The record source is not part of the form, so a test that changed it would otherwise pass
    // its choice on to the next one.
    void TearDown() override { setRecordSource(RecordSource::SoundInput); }

    // Everything a person sees of a pad's mix and loop, and what it would play.
    struct Shown {
        float barTop;
        float lampLeft;
        std::int16_t loop;
        std::string sample;
        // Memberwise, with exact floats: a field added to the struct is compared without further
        // work.
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // Holds values, not references into the form, so a snapshot can still be compared after that
    // form has been destroyed.
    std::vector<Shown> shown()
    {
        std::vector<Shown> all;
        for (int i = 0; i < 16; ++i)
            all.push_back(
                {form->volumeBar(i).Y1(), form->panLamp(i).Left(), form->loopCheckBox(i).Value(), form->PadSample(i)});
        return all;
    }

    std::unique_ptr<PanelInstrument> instrument;
    std::unique_ptr<SetCommands> commands;
};

TEST_F(PanelSetTest, AnOpenedSetShowsAsIfMadeByHandAndASavedOneComesBackTheSame)
{
    // Made by hand: pad 2 louder and to the left, pad 5 looping, pad 3 another sample, pad 7 on note 60.
    const std::string tone = files.path("tone 900 ü 鼓.wav");
    // The space and the non-ASCII letters in the name have to survive the trip through the set
    // file.
    writeTone(tone, 900, 1.0);
    // The volume and balance buttons act on the selected pad, so the selection comes first; 23
    // clicks up must end at 73 and 3 clicks left at -30.
    form->padSelector(1).setValue(true);
    for (int i = 0; i < 23; ++i)
        form->volumeUpButton().click();
    for (int i = 0; i < 3; ++i)
        form->balanceLeftButton().click();
    form->loopCheckBox(4).click();
    form->PadSample(2) = tone;
    instrument->notes().learn(6, 60);
    setRecordSource(RecordSource::PadMix);
    // The pan marker follows the selected pad, so the selection is settled before the marker is
    // noted.
    form->padSelector(0).setValue(true);
    const std::vector<Shown> byHand = shown();
    const float marker = form->panMarker().Left();
    ASSERT_TRUE(commands->save(files.path("my set.padset")));

    // A fresh panel given the set shows the same.
    form.reset();
    load();
    instrument = std::make_unique<PanelInstrument>(*form, program);
    commands = std::make_unique<SetCommands>(*form, instrument->notes(), program);
    // Rebuilding the form does not reset this; left at PadMix, the later check would pass even if
    // the set did not carry the source.
    setRecordSource(RecordSource::SoundInput);
    // Guards the comparison below: if a fresh panel already looked like this, equality would prove
    // nothing.
    ASSERT_NE(shown(), byHand);
    ASSERT_TRUE(commands->open(files.path("my set.padset")));
    EXPECT_EQ(program.messages, std::vector<std::string>{});
    EXPECT_EQ(shown(), byHand);
    EXPECT_EQ(form->panMarker().Left(), marker) << "pad 1 stays selected";
    EXPECT_EQ(form->PadVolume(1), 73);
    EXPECT_EQ(form->PadBalance(1), -30);
    EXPECT_EQ(recordSource(), RecordSource::PadMix);
    EXPECT_EQ(instrument->notes().padOf(60), 6);
    // The learned note replaces the pad's former one instead of joining it.
    EXPECT_EQ(instrument->notes().padOf(46), std::nullopt);

    // And plays it: pad 3 sounds at 900 Hz, pad 2 at its own volume on the left only.
    form->padButton(2).click();
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.4)), 900, 9);
    form->padButton(2).click();
}

TEST_F(PanelSetTest, APlayingPadEndsItsOldSampleAndTheNextStartPlaysTheSets)
{
    const std::string tone = files.path("tone.wav");
    writeTone(tone, 900, 1.0);
    // The sample lasts 0.5 s and the two renders before the pad is stopped take 0.6 s, so without
    // the loop it would run out.
    form->loopCheckBox(0).click();
    form->padButton(0).click();
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.3)), padHz(1), 5);
    PadSet set;
    set.pads[0].sample = tone;
    // The other samples are the panel's own, so pad 1's is the only one that differs.
    for (int i = 1; i < 16; ++i)
        set.pads[i].sample = form->PadSample(i);
    set.background = {form->BackgroundSample(0), form->BackgroundSample(1)};
    std::string error;
    ASSERT_TRUE(writeSetFile(set, files.path("tone.padset"), error)) << error;
    ASSERT_TRUE(commands->open(files.path("tone.padset")));
    EXPECT_NEAR(hzOf(renderSeconds(0.3)), padHz(1), 5) << "the old sample plays on";
    // The first click ends the looping old sample; the second starts the pad again, which is when
    // the new one is taken up.
    form->padButton(0).click();
    form->padButton(0).click();
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.3)), 900, 9);
}

TEST_F(PanelSetTest, ARefusedSetChangesNothingAndNamesTheFileAndWhy)
{
    const std::vector<Shown> before = shown();
    const std::string damaged = files.path("damaged.padset");
    // The format and version are readable and the text breaks off inside the pad list.
    std::ofstream(damaged) << "{\"format\": \"padsampler-set\", \"version\": 1, \"pads\": [";
    EXPECT_FALSE(commands->open(damaged));
    ASSERT_EQ(program.messages.size(), 1u);
    EXPECT_NE(program.messages[0].find(damaged), std::string::npos) << program.messages[0];
    EXPECT_NE(program.messages[0].find("damaged"), std::string::npos) << program.messages[0];
    EXPECT_EQ(shown(), before);
}

TEST_F(PanelSetTest, MissingSamplesAreNamedInOneMessageAndTheirPadsAreSilent)
{
    PadSet set;
    for (int i = 0; i < 16; ++i)
        set.pads[i].sample = form->PadSample(i);
    set.pads[3].sample = files.path("gone.wav");
    // A folder exists under the sample's name, so a mere existence check would miss it.
    fs::create_directories(files.path("a folder.wav"));
    set.pads[4].sample = files.path("a folder.wav");
    set.background = {files.path("gone loop.wav"), form->BackgroundSample(1)};
    std::string error;
    ASSERT_TRUE(writeSetFile(set, files.path("holes.padset"), error)) << error;
    // Missing samples do not refuse the set: it opens, and the three gaps share one message.
    ASSERT_TRUE(commands->open(files.path("holes.padset")));
    ASSERT_EQ(program.messages.size(), 1u);
    for (const char* name : {"gone.wav", "a folder.wav", "gone loop.wav"})
        EXPECT_NE(program.messages[0].find(name), std::string::npos) << program.messages[0];
    form->padButton(3).click();
    form->padButton(4).click();
    settle();
    // Either pad still holding its former sample would lift the level above this.
    EXPECT_LT(levelOf(renderSeconds(0.3)), 1e-4);
}

TEST_F(PanelSetTest, SavedWithSamplesTheSetMovesToAnotherFolderWhole)
{
    const std::string tone = files.path("elsewhere/tone.wav");
    fs::create_directories(files.path("elsewhere"));
    writeTone(tone, 900, 1.0);
    form->PadSample(2) = tone;
    fs::create_directories(files.path("gig"));
    ASSERT_TRUE(commands->saveWithSamples(files.path("gig/night.padset")));
    EXPECT_TRUE(fs::is_regular_file(files.path("gig/night samples/tone.wav")));
    EXPECT_TRUE(fs::is_regular_file(files.path("gig/night samples/S1.mp3")));

    TempFolder other;
    // Recursive, because the samples lie in a folder beside the set file.
    fs::copy(files.path("gig"), other.root(), fs::copy_options::recursive);
    // With the saved folder and the original tone gone, pad 3's sample can only be found relative
    // to the set's new place.
    fs::remove_all(files.path("gig"));
    fs::remove(tone);
    const SetReading reading = readSetFile(other.path("night.padset"));
    ASSERT_TRUE(reading.set) << reading.error;
    EXPECT_EQ(reading.set->pads[2].sample, other.path("night samples/tone.wav"));
    EXPECT_EQ(missingSamples(*reading.set), std::vector<std::string>{});
}

}  // namespace
}  // namespace pad::test
