// SPDX-License-Identifier: GPL-3.0-or-later
// The command grammar, aliases and result codes of the waveaudio interpreter, through the two real functions, on
// a synthetic input (no sound server needed).

#include "tests/mci/mci_test_support.h"

#include <chrono>
#include <cstring>
#include <set>

namespace pad::test {
namespace {

// Each test gets a fresh interpreter over a synthetic input that it can change while the test
// runs. The order of the members matters: the input must exist before the interpreter built on it,
// and destruction runs backwards, so the interpreter is uninstalled before the folder goes.
class CommandGrammar : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::shared_ptr<SyntheticInput> input = std::make_shared<SyntheticInput>();
    // The options share the input with the test, so a change to input->open takes effect at the
    // interpreter's next opening of a source.
    InstalledInterpreter installed{std::make_shared<WaveAudioInterpreter>(syntheticOptions(input))};
};

// One command and the code it must return.
struct Case {
    const char* command;
    MciError expected;
};

// Each case runs after "open new type waveaudio alias capture" has succeeded.
TEST_F(CommandGrammar, EachCommandGetsItsCode)
{
    // A command that cannot be parsed is malformed; one that parses but asks for an impossible
    // format is refused. So 99999999999, too large for 32 bits, is malformed, while 65552 is
    // refused: it is 65536 + 16 and would pass for 16 if cut to 16 bits. The derived figures must
    // agree: 2 channels of 16 bits make an alignment of 4, and 44100 * 4 = 176400 bytes a second,
    // so 88200 is refused.
    const Case cases[] = {
        {"", MciErrMalformedCommand},
        {"   ", MciErrMalformedCommand},
        {"recrod capture", MciErrMalformedCommand},
        {"record", MciErrMalformedCommand},
        {"record capture now", MciErrMalformedCommand},
        {"record elsewhere", MciErrUnknownAlias},
        {"stop elsewhere", MciErrUnknownAlias},
        {"close elsewhere", MciErrUnknownAlias},
        {"save elsewhere take.wav", MciErrUnknownAlias},
        {"close", MciErrMalformedCommand},
        {"close capture now", MciErrMalformedCommand},
        {"open new type waveaudio", MciErrMalformedCommand},
        {"open new type waveaudio alias", MciErrMalformedCommand},
        {"open new type waveaudio alias all", MciErrMalformedCommand},
        {"open new type cdaudio alias disc", MciErrUnsupportedType},
        {"open new type waveaudio alias capture", MciErrAliasInUse},
        {"open new type waveaudio alias CAPTURE", MciErrAliasInUse},
        {"set capture", MciErrMalformedCommand},
        {"set capture bitspersample", MciErrMalformedCommand},
        {"set capture bitspersample sixteen", MciErrMalformedCommand},
        {"set capture bitspersample -16", MciErrMalformedCommand},
        {"set capture bitspersample 16.5", MciErrMalformedCommand},
        {"set capture bitspersample 99999999999", MciErrMalformedCommand},
        {"set capture loudness 11", MciErrMalformedCommand},
        {"set capture bitspersample 12", MciErrFormatRefused},
        {"set capture bitspersample 65552", MciErrFormatRefused},
        {"set capture channels 3", MciErrFormatRefused},
        {"set capture channels 0", MciErrFormatRefused},
        {"set capture samplespersec 1000", MciErrFormatRefused},
        {"set capture samplespersec 400000", MciErrFormatRefused},
        {"set capture alignment 2 bitspersample 16 channels 2", MciErrFormatRefused},
        {"set capture bitspersample 16 samplespersec 44100 channels 2 bytespersec 88200", MciErrFormatRefused},
        {"set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400", MciOk},
        {"SET Capture ALIGNMENT 2 BitsPerSample 16 Channels 1", MciOk},
        {"set capture alignment 1 bitspersample 8 samplespersec 22050 channels 1 bytespersec 22050", MciOk},
        {"save capture", MciErrMalformedCommand},
        {"save capture take.wav", MciErrNothingRecorded},
        {"status capture", MciErrMalformedCommand},
        {"status capture loudness", MciErrMalformedCommand},
        {"status capture dropped", MciOk},
        {"stop capture", MciOk},
        {"play capture", MciErrMalformedCommand},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left open or set, so that the order of the table does not
        // matter. The open below is asserted because no result would mean anything without it.
        mci("close all");
        ASSERT_EQ(mci("open new type waveaudio alias capture"), MciOk);
        EXPECT_EQ(mci(c.command), c.expected) << '"' << c.command << '"';
    }
    // Neither the refused saves nor the other commands may leave a file behind.
    EXPECT_TRUE(folder.files().empty());
}

TEST_F(CommandGrammar, AliasesAreIndependentAndIgnoreCase)
{
    EXPECT_EQ(mci("close all"), MciOk);  // also with nothing open
    EXPECT_EQ(mci("OPEN NEW TYPE WAVEAUDIO ALIAS Capture"), MciOk);
    EXPECT_EQ(mci("open new type waveaudio alias second"), MciOk);
    EXPECT_EQ(mci("set SECOND bitspersample 8"), MciOk);
    // Opened as "Capture" and closed as "capture"; "second" must stay open, which the stop below
    // shows.
    EXPECT_EQ(mci("close capture"), MciOk);
    EXPECT_EQ(mci("record capture"), MciErrUnknownAlias);
    EXPECT_EQ(mci("stop second"), MciOk);
    EXPECT_EQ(mci("close all"), MciOk);
    EXPECT_EQ(mci("stop second"), MciErrUnknownAlias);
}

TEST_F(CommandGrammar, FormatIsFixedWhileATakeExists)
{
    ASSERT_EQ(startRecorderTake(), MciOk);
    EXPECT_EQ(mci("set capture bitspersample 8"), MciErrDeviceBusy);
    EXPECT_EQ(mci("stop capture"), MciOk);
    // Stopping does not free the format, because the take still exists until it is saved.
    EXPECT_EQ(mci("set capture bitspersample 8"), MciErrDeviceBusy);
    EXPECT_EQ(mci("save capture take.wav"), MciOk);
    EXPECT_EQ(mci("set capture bitspersample 8"), MciOk);
}

TEST_F(CommandGrammar, RecordWhileRecordingGoesOn)
{
    ASSERT_EQ(startRecorderTake(), MciOk);
    EXPECT_EQ(mci("record capture"), MciOk);
    EXPECT_EQ(input->opens.load(), 2);  // the check at open and the take: a second record opens nothing
}

TEST(MciErrorText, EveryCodeHasATextOfItsOwn)
{
    std::set<std::string> texts;
    // Relies on the codes being consecutive numbers; a code added outside this range would not be
    // checked.
    for (MciError code = MciErrMalformedCommand; code <= MciErrTextBufferTooSmall; ++code) {
        std::string text = mciText(code);
        // More than ten characters also gives the test of the cut buffer below enough text to cut.
        EXPECT_GT(text.size(), 10u) << code;
        EXPECT_TRUE(texts.insert(text).second) << "repeated text for " << code << ": " << text;
    }
    // An unknown code still gets a text, which names the number.
    EXPECT_NE(mciText(9999).find("9999"), std::string::npos);
}

TEST(MciErrorText, BufferIsCutToItsLengthAndTerminated)
{
    std::string full = mciText(MciErrUnknownAlias);
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    // The call is told 10 of the 12 bytes: nine characters and the terminator fill them, so the
    // 'x' at index 10 shows that nothing was written past the given length.
    EXPECT_TRUE(mciGetErrorStringA(MciErrUnknownAlias, buffer, 10));
    EXPECT_EQ(std::string(buffer), full.substr(0, 9));
    EXPECT_EQ(buffer[10], 'x');
    // An unknown code returns false, with a buffer or with none.
    EXPECT_FALSE(mciGetErrorStringA(9999, buffer, sizeof buffer));
    EXPECT_FALSE(mciGetErrorStringA(9999, nullptr, 0));
}

TEST_F(CommandGrammar, RepliesFillTheCallersBuffer)
{
    ASSERT_EQ(mci("open new type waveaudio alias capture"), MciOk);
    char reply[8];
    std::memset(reply, 'x', sizeof reply);
    EXPECT_EQ(mciSendStringA("status capture dropped", reply, sizeof reply, nullptr), MciOk);
    EXPECT_STREQ(reply, "0");
    // Filled again so that the empty reply below proves a terminator was written; an untouched
    // buffer would still hold the 'x's.
    std::memset(reply, 'x', sizeof reply);
    EXPECT_EQ(mciSendStringA("stop capture", reply, sizeof reply, nullptr), MciOk);
    EXPECT_STREQ(reply, "");
    ASSERT_EQ(mci("record capture"), MciOk);
    std::string path;
    ASSERT_EQ(mci("status capture take", &path), MciOk);
    ASSERT_GT(path.size(), 4u);
    // Four bytes hold three characters and the terminator, and the path is longer than four. The
    // caller gets both the error and the start of the text.
    EXPECT_EQ(mciSendStringA("status capture take", reply, 4, nullptr), MciErrTextBufferTooSmall);
    EXPECT_EQ(std::string(reply), path.substr(0, 3));
    EXPECT_EQ(mciSendStringA(nullptr, reply, sizeof reply, nullptr), MciErrMalformedCommand);
}

TEST_F(CommandGrammar, MissingInputFailsAtOpen)
{
    input->open = SyntheticInput::Open::Fails;
    EXPECT_EQ(mci("open new type waveaudio alias capture"), MciErrNoCaptureDevice);
    // The failed open must not leave the alias behind.
    EXPECT_EQ(mci("record capture"), MciErrUnknownAlias);
}

TEST_F(CommandGrammar, InputThatGoesAwayFailsAtRecordAndLeavesNoFile)
{
    ASSERT_EQ(mci("open new type waveaudio alias capture"), MciOk);
    // Changed after the open has passed its check, so the failure can only come from the source
    // that record opens.
    input->open = SyntheticInput::Open::Fails;
    EXPECT_EQ(mci("record capture"), MciErrNoCaptureDevice);
    EXPECT_TRUE(folder.files().empty());
    // The alias survives the failed record: the answer is that nothing was recorded, not that the
    // alias is unknown.
    EXPECT_EQ(mci("save capture take.wav"), MciErrNothingRecorded);
}

TEST_F(CommandGrammar, InputThatNeverAnswersFailsWithinTheBound)
{
    input->open = SyntheticInput::Open::Hangs;
    // The bound is the 500 ms connectTimeout from syntheticOptions(). An input that hangs gets the
    // same code as one that is missing.
    EXPECT_EQ(mci("open new type waveaudio alias capture"), MciErrNoCaptureDevice);
    input->releaseHang = true;  // the abandoned open returns and frees its source on its own thread
}

// What the recorder's tests rely on: the two functions reach an installed interpreter with the exact text.
class ScriptedInterpreter : public MciInterpreter {
public:
    MciError send(std::string_view command, std::string& reply) override
    {
        // Copied, because the view need not outlive the call.
        sent.emplace_back(command);
        reply = "ok";
        // The size is taken after the append, so the second command gets 4242, a code of this
        // test's own that shows results are passed on unchanged.
        return sent.size() == 2 ? MciError{4242} : MciError{MciOk};
    }
    std::string errorText(MciError code) override { return "scripted " + std::to_string(code); }
    std::vector<std::string> sent;
};

TEST(MciDispatch, InstalledInterpreterReceivesEveryCommand)
{
    auto scripted = std::make_shared<ScriptedInterpreter>();
    std::shared_ptr<MciInterpreter> previous = setMciInterpreter(scripted);
    char reply[16] = {};
    EXPECT_EQ(mciSendStringA("close all", reply, sizeof reply, nullptr), MciOk);
    EXPECT_STREQ(reply, "ok");
    // The interpreter fills its reply here too; a caller without a buffer must still get the code.
    EXPECT_EQ(mciSendStringA("save capture 22_12_2026_15_04_05.WAV", nullptr, 0, nullptr), 4242u);
    // Has to come before the previous interpreter is put back, since the text is the scripted
    // one's.
    EXPECT_EQ(mciText(4242), "scripted 4242");
    // Setting returns the interpreter it replaces, so this both restores the old one and checks
    // which was installed.
    EXPECT_EQ(setMciInterpreter(previous), scripted);
    EXPECT_EQ(scripted->sent, (std::vector<std::string>{"close all", "save capture 22_12_2026_15_04_05.WAV"}));
}

}  // namespace
}  // namespace pad::test
