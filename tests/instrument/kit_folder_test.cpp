// SPDX-License-Identifier: GPL-3.0-or-later
// Kits from a folder: dropped on the pads, its first sixteen sound files in name order go to pads 1..16; on a
// background pad or its picker, its first two to the background pads; at start, a folder laid out as the
// program's own kit stands in for it. Real files of every kind the decoder reads, and some it cannot, in a real
// folder; each pad's new file is heard from its next start on the real engine.
#include <filesystem>

#include "instrument/kit_folder.h"
#include "tests/instrument/instrument_fixture.h"

namespace pad::test {
namespace {

class KitFolderTest : public InstrumentTest {
protected:
    // Tone of the kit's file number k (0-based), apart from every pad's default tone.
    static double kitHz(int k) { return 1030.0 + 60.0 * k; }

    // A folder of eighteen sound files among others that are not: WAV, FLAC, MP3, a WAV without an extension and
    // one named as if it were text; a text file, a text file named .mp3, an empty .wav and a sub-folder holding a
    // sound. Returns the sound files' paths in the order the pads should get them (the bytes of their names).
    std::vector<std::string> writeMixedKit(const std::string& folder)
    {
        std::filesystem::create_directory(folder);
        const std::vector<std::string> names = {
            "A kick.wav", "B snare.flac", "C hat.mp3",   "D tom",        "E clap.txt",  "F rim.wav",
            "G ride.wav", "H crash.wav",  "I cow.flac",  "J shaker.wav", "K conga.wav", "L bongo.wav",
            "M perc.wav", "N zap.wav",    "O chord.wav", "P vox.wav",    "Q spare.wav", "R spare.wav"};
        std::vector<std::string> paths;
        // Written back to front, so that the folder's own order is not the name order.
        for (int k = static_cast<int>(names.size()) - 1; k >= 0; --k) {
            const std::string path = folder + "/" + names[k];
            if (names[k].ends_with(".flac"))
                writeSound(path, Rate, 2, frames(1.0), sine(kitHz(k), Amplitude), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
            else if (names[k].ends_with(".mp3"))
                writeMp3(path, Rate, 2, frames(1.0), sine(kitHz(k), Amplitude));
            else
                writeTone(path, kitHz(k), 1.0);
        }
        for (int k = 0; k < static_cast<int>(names.size()); ++k)
            paths.push_back(folder + "/" + names[k]);
        writeText(folder + "/A0 notes.txt", "kick on one, snare on two\n");
        writeText(folder + "/B0 broken.mp3", "not a sound at all\n");
        writeText(folder + "/C0 empty.wav", "");
        std::filesystem::create_directory(folder + "/A sub-folder");
        writeTone(folder + "/A sub-folder/inner.wav", 300.0, 0.2);
        return paths;
    }

    // Starts pad n (1..16), lets it play, stops it; the pitch of what it played.
    double heardOnPad(int n)
    {
        form->padButton(n - 1).click();
        settle();
        const double hz = hzOf(renderSeconds(0.3));
        form->padButton(n - 1).click();
        return hz;
    }
};

TEST_F(KitFolderTest, AFolderOnThePadsGivesEachPadItsSoundFileInNameOrderHeardFromItsNextStart)
{
    const std::vector<std::string> kit = writeMixedKit(files.path("my kit"));
    writePadSample(1, 1.0);
    Form1& f = load();
    const std::string background = f.BackgroundSample(0);
    f.Check1.setValue(1);
    f.Command1.click();  // pad 1 plays its default while the kit arrives
    settle();
    ASSERT_NEAR(hzOf(renderSeconds(0.2)), padHz(1), 3.0);

    instrument().dropped({&f.Command6}, files.path("my kit"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.PadSample(i), kit[i]) << "pad " << i + 1;
    EXPECT_EQ(f.BackgroundSample(0), background);

    // The playing pad keeps its old sample until it starts again, as after the dialog.
    EXPECT_NEAR(hzOf(renderSeconds(0.2)), padHz(1), 3.0);
    f.Command1.click();
    f.Check1.setValue(0);
    for (int n = 1; n <= 16; ++n)
        EXPECT_NEAR(heardOnPad(n), kitHz(n - 1), 3.0) << "pad " << n;
}

TEST_F(KitFolderTest, AFolderWithFewerSoundsChangesOnlyThatManyPads)
{
    const std::string folder = files.path("small kit");
    std::filesystem::create_directory(folder);
    writeTone(folder + "/2.wav", kitHz(1), 0.5);
    writeTone(folder + "/1.wav", kitHz(0), 0.5);
    writeText(folder + "/3.wav", "text");
    Form1& f = load();
    const std::string third = f.PadSample(2);
    instrument().dropped({nullptr, 6000, 9100}, folder);  // on the black square between two pads
    EXPECT_EQ(f.PadSample(0), folder + "/1.wav");
    EXPECT_EQ(f.PadSample(1), folder + "/2.wav");
    EXPECT_EQ(f.PadSample(2), third);
    EXPECT_NEAR(heardOnPad(2), kitHz(1), 3.0);
}

TEST_F(KitFolderTest, AFolderOnABackgroundPadOrItsPickerGivesTheFirstTwoToTheBackgroundPads)
{
    const std::vector<std::string> kit = writeMixedKit(files.path("loops"));
    Form1& f = load();
    for (const Control* target :
         {static_cast<const Control*>(&f.bCommand1), static_cast<const Control*>(&f.bCommand2),
          static_cast<const Control*>(&f.Command22(0)), static_cast<const Control*>(&f.Command22(1))}) {
        SCOPED_TRACE(target->Name() + " " + std::to_string(target->Index()));
        f.BackgroundSample(0) = "";
        f.BackgroundSample(1) = "";
        std::vector<std::string> pads;
        for (int i = 0; i < 16; ++i)
            pads.push_back(f.PadSample(i));
        instrument().dropped({target}, files.path("loops"));
        EXPECT_EQ(f.BackgroundSample(0), kit[0]);
        EXPECT_EQ(f.BackgroundSample(1), kit[1]);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(f.PadSample(i), pads[i]) << i;
    }
    f.bCommand2.click();
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.3)), kitHz(1), 3.0);
}

TEST_F(KitFolderTest, TheDragIsTakenOnlyWhereAFolderMakesAKitAndOnlyWhenItHoldsASound)
{
    writeMixedKit(files.path("kit"));
    const std::string mute = files.path("no sounds");
    std::filesystem::create_directory(mute);
    writeText(mute + "/readme.txt", "nothing here");
    writeText(mute + "/fake.mp3", "nothing here either");
    Form1& f = load();
    const auto centre = [](const BoxControl& c) {
        return DropPlace{&c, c.Left() + c.Width() / 2, c.Top() + c.Height() / 2};
    };
    using Paths = std::vector<std::string>;
    const Paths kit{files.path("kit")};
    struct Case {
        const char* where;
        DropPlace place;
        bool takes;
    };
    const Case cases[] = {
        {"pad 1", centre(f.Command1), true},
        {"pad 16", centre(f.Command16), true},
        {"pad 5's loop box, on the black square", centre(f.Check5), true},
        {"pad 4's selector, on the black square", centre(f.Option1(3)), true},
        {"between pads 1 and 2", {nullptr, 5950, 5500}, true},
        {"the square's top left corner", {nullptr, 4670, 4760}, true},
        {"pad picker 9", centre(f.Command21(8)), true},
        {"background pad 1", centre(f.bCommand1), true},
        {"background picker 2", centre(f.Command22(1)), true},
        {"just left of the square", {nullptr, 4650, 6000}, false},
        {"just below the square", {nullptr, 6000, 9380}, false},
        {"the display", {nullptr, 6000, 3000}, false},
        {"Loop ALL", centre(f.Command17), false},
        {"the master fader", centre(f.Slider1), false},
        {"REC", centre(f.rec), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instrument().takesDrop(c.place, kit), c.takes) << c.where;
        EXPECT_FALSE(instrument().takesDrop(c.place, Paths{mute})) << c.where << ": a folder with no sound";
        EXPECT_FALSE(instrument().takesDrop(c.place, Paths{files.path("kit"), files.path("kit")})) << c.where;
        EXPECT_FALSE(instrument().takesDrop(c.place, Paths{files.path("gone")})) << c.where;
    }

    // A file keeps to the pads and pickers themselves: the square around them takes only folders.
    const std::string one = files.path("kit/A kick.wav");
    EXPECT_FALSE(instrument().takesDrop({nullptr, 5950, 5500}, Paths{one}));
    EXPECT_FALSE(instrument().takesDrop(centre(f.Check5), Paths{one}));
    EXPECT_TRUE(instrument().takesDrop(centre(f.Command1), Paths{one}));

    // Off every kit target, a dropped folder changes nothing.
    const std::string before = f.PadSample(0);
    instrument().dropped(centre(f.Command17), files.path("kit"));
    instrument().dropped({nullptr, 6000, 3000}, files.path("kit"));
    EXPECT_EQ(f.PadSample(0), before);
}

// A kit folder given at start: its S1.mp3 .. B2.mp3 in place of the program's, whatever they hold; one missing
// file leaves its pad silent, black again at the next tick, and the other pads play their own.
TEST_F(KitFolderTest, AKitFolderAtStartStandsInForTheProgramsOwnKit)
{
    const std::string folder = files.path("stage kit");
    std::filesystem::create_directory(folder);
    for (int n = 1; n <= 16; ++n)
        if (n != 5)
            writeTone(folder + "/S" + std::to_string(n) + ".mp3", kitHz(n - 1), 1.0);  // WAV inside
    writeTone(folder + "/B2.mp3", kitHz(17), 1.0);
    writePadSample(1, 1.0);  // the program's own, which must not be heard
    Form1& f = load();
    useKitFolder(f, folder);
    EXPECT_EQ(f.PadSample(4), folder + "/S5.mp3");
    EXPECT_EQ(f.BackgroundSample(0), folder + "/B1.mp3");
    EXPECT_NEAR(heardOnPad(1), kitHz(0), 3.0);
    EXPECT_NEAR(heardOnPad(16), kitHz(15), 3.0);

    f.Command5.click();
    settle();
    EXPECT_LT(levelOf(renderSeconds(0.3)), 1e-4);
    f.Timer1.tick();
    EXPECT_NE(f.Command5.BackColor(), colour::Red);
    f.bCommand2.click();
    settle();
    EXPECT_NEAR(hzOf(renderSeconds(0.3)), kitHz(17), 3.0);
}

}  // namespace
}  // namespace pad::test
