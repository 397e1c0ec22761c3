// SPDX-License-Identifier: GPL-3.0-or-later
// The take on disk: its temporary file, the header sizes rewritten while it records, save without replacing,
// discard on close, and what a failure keeps. Synthetic input, real files in a scratch folder.

#include "tests/mci/mci_test_support.h"

#include <sndfile.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <thread>

namespace pad::test {
namespace {

using namespace std::chrono_literals;

class TakeFile : public ::testing::Test {
protected:
    std::string takePath()
    {
        std::string path;
        EXPECT_EQ(mci("status capture take", &path), MciOk);
        return path;
    }
    std::uint64_t status(const char* item)
    {
        std::string reply;
        EXPECT_EQ(mci(std::string("status capture ") + item, &reply), MciOk);
        return std::stoull(reply);
    }

    ScratchFolder folder;
    std::shared_ptr<SyntheticInput> input = std::make_shared<SyntheticInput>();
    InstalledInterpreter installed{std::make_shared<WaveAudioInterpreter>(syntheticOptions(input))};
};

// The numbers each frame carries, read back from a saved file; every channel must agree.
std::vector<std::uint16_t> frameNumbers(const std::string& path, SF_INFO& info)
{
    info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (!file)
        return {};
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    std::vector<std::uint16_t> numbers;
    for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(info.channels)) {
        EXPECT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2;
        numbers.push_back(static_cast<std::uint16_t>(samples[i]));
    }
    return numbers;
}

TEST_F(TakeFile, SavedTakeHoldsEveryFrameInOrder)
{
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::string temporary = takePath();
    EXPECT_EQ(std::filesystem::path(temporary).parent_path(), folder.path());
    EXPECT_EQ(folder.files(), std::vector<std::string>{std::filesystem::path(temporary).filename().string()});
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(mci("stop capture"), MciOk);
    std::uint64_t frames = status("frames");
    EXPECT_EQ(status("dropped"), 0u);
    ASSERT_EQ(mci("save capture 22_12_2026_15_04_05.WAV"), MciOk);
    EXPECT_EQ(mci("close capture"), MciOk);
    EXPECT_EQ(folder.files(), std::vector<std::string>{"22_12_2026_15_04_05.WAV"});

    SF_INFO info;
    std::vector<std::uint16_t> numbers = frameNumbers("22_12_2026_15_04_05.WAV", info);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(numbers.size(), frames);
    EXPECT_GT(frames, 44100u / 10);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], static_cast<std::uint16_t>(i)) << "frame " << i;
}

TEST_F(TakeFile, HeaderSizesFollowTheTakeWhileItRecords)
{
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::string temporary = takePath();
    std::vector<std::uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(250ms);
        WavHeaderSizes sizes = readWavHeader(temporary);
        ASSERT_TRUE(sizes.valid);
        EXPECT_EQ(sizes.riff, sizes.data + 36);
        EXPECT_EQ(sizes.data % 4, 0u);
        EXPECT_LE(sizes.data + 44, std::filesystem::file_size(temporary));  // never more than is on disk
        seen.push_back(sizes.data);
    }
    EXPECT_GT(seen.front(), 0u);
    EXPECT_LT(seen.front(), seen.back());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TakeFile, CloseWithoutSaveDiscardsTheTake)
{
    for (const char* close : {"close capture", "close all"}) {
        ASSERT_EQ(startRecorderTake(), MciOk);
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(folder.files().size(), 1u);
        EXPECT_EQ(mci(close), MciOk);
        EXPECT_TRUE(folder.files().empty()) << close;
    }
    ASSERT_EQ(startRecorderTake(), MciOk);
    ASSERT_EQ(mci("stop capture"), MciOk);
    ASSERT_EQ(startRecorderTake(), MciOk);  // a new start closes all: the stopped take goes too
    EXPECT_EQ(folder.files().size(), 1u);
}

TEST_F(TakeFile, SaveNeverReplacesAFileAndKeepsTheTake)
{
    {
        std::ofstream("22_12_2026_15_04_05.WAV") << "an earlier take";
    }
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(mci("stop capture"), MciOk);
    std::string temporary = takePath();
    EXPECT_EQ(mci("save capture 22_12_2026_15_04_05.WAV"), MciErrFileExists);
    std::ifstream earlier("22_12_2026_15_04_05.WAV");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier take");
    EXPECT_NE(mciText(MciErrFileExists).find(temporary), std::string::npos) << mciText(MciErrFileExists);
    // A later failure of another kind gets its own text, not the save's detail.
    EXPECT_EQ(mci("record capture now"), MciErrMalformedCommand);
    EXPECT_EQ(mciText(MciErrMalformedCommand).find(temporary), std::string::npos);
    // The caller may choose another name for the same take.
    EXPECT_EQ(mci("save capture 22_12_2026_15_04_05_2.WAV"), MciOk);
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"22_12_2026_15_04_05.WAV", "22_12_2026_15_04_05_2.WAV"}));
}

TEST_F(TakeFile, FailedSaveSurvivesTheCloseThatFollows)
{
    std::filesystem::create_directory("sub");
    const char* names[] = {"../escaped.wav", "sub/inside.wav", "/tmp/absolute.wav", "back\\slash.wav", ".", ".."};
    for (const char* name : names) {
        ASSERT_EQ(startRecorderTake(), MciOk);
        std::string temporary = takePath();
        EXPECT_EQ(mci(std::string("save capture ") + name), MciErrBadFileName) << name;
        // The recorder's failure report: stop, close, then the text; the take must stay where the text says.
        EXPECT_EQ(mci("stop capture"), MciOk);
        EXPECT_EQ(mci("close capture"), MciOk);
        EXPECT_NE(mciText(MciErrBadFileName).find(temporary), std::string::npos) << mciText(MciErrBadFileName);
        EXPECT_TRUE(std::filesystem::exists(temporary)) << name;
        EXPECT_TRUE(readWavHeader(temporary).valid);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped.wav"));
    EXPECT_FALSE(std::filesystem::exists("sub/inside.wav"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.wav"));
    EXPECT_EQ(folder.files().size(), std::size(names));
}

TEST_F(TakeFile, RecordAfterStopAddsToTheSameTake)
{
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::string temporary = takePath();
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(mci("stop capture"), MciOk);
    std::uint64_t first = status("frames");
    ASSERT_EQ(mci("record capture"), MciOk);
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(mci("stop capture"), MciOk);
    EXPECT_EQ(takePath(), temporary);
    EXPECT_GT(status("frames"), first);
    EXPECT_EQ(readWavHeader(temporary).data, status("frames") * 4);
}

TEST_F(TakeFile, LostInputEndsTheTakeButKeepsIt)
{
    input->blocksBeforeLoss = 40;
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::string temporary = takePath();
    std::this_thread::sleep_for(400ms);  // 40 blocks of 256 frames take about 230 ms
    EXPECT_EQ(mci("stop capture"), MciErrNoCaptureDevice);
    EXPECT_NE(mciText(MciErrNoCaptureDevice).find(temporary), std::string::npos);
    EXPECT_EQ(status("frames"), 40u * 256);
    EXPECT_EQ(mci("save capture lost.wav"), MciOk);
    EXPECT_EQ(readWavHeader("lost.wav").data, 40u * 256 * 4);
}

TEST_F(TakeFile, InputThatFreezesMidTakeStillLetsStopReturnAndKeepsTheFrames)
{
    input->blocksBeforeFreeze = 40;
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::this_thread::sleep_for(400ms);  // 40 blocks of 256 frames take about 230 ms; then the input says nothing
    // Not a lost input: the stop itself gave the read up, so the take ends as any other does.
    EXPECT_EQ(mci("stop capture"), MciOk);
    EXPECT_EQ(status("frames"), 40u * 256);
    EXPECT_EQ(mci("save capture frozen.wav"), MciOk);
    SF_INFO info;
    const std::vector<std::uint16_t> numbers = frameNumbers("frozen.wav", info);
    ASSERT_EQ(numbers.size(), 40u * 256);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], static_cast<std::uint16_t>(i)) << "frame " << i;
}

TEST_F(TakeFile, OverrunsAreCountedAndTheRestStaysInOrder)
{
    // A burst far beyond the ring: the capture side must drop whole blocks, never wait, and count them.
    WaveAudioOptions options = syntheticOptions(input);
    options.ringTime = 20ms;
    input->burstBlocks = 2000;
    InstalledInterpreter small{std::make_shared<WaveAudioInterpreter>(options)};
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(mci("stop capture"), MciOk);
    std::uint64_t frames = status("frames");
    std::uint64_t dropped = status("dropped");
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(frames + dropped, static_cast<std::uint64_t>(input->delivered.load()));
    ASSERT_EQ(mci("save capture burst.wav"), MciOk);
    SF_INFO info;
    std::vector<std::uint16_t> numbers = frameNumbers("burst.wav", info);
    ASSERT_EQ(numbers.size(), frames);
    // Whole blocks of 256 consecutive frame numbers, each block later than the one before.
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (i % 256 != 0) {
            ASSERT_EQ(numbers[i], static_cast<std::uint16_t>(numbers[i - 1] + 1)) << i;
        }
    }
}

// A file size limit for this process makes the disk refuse a take after so many bytes, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    void (*m_oldHandler)(int);
    rlimit m_previous{};
};

TEST_F(TakeFile, DiskThatRefusesTheHeaderFailsAtRecord)
{
    FileSizeLimit limit(10);
    EXPECT_EQ(startRecorderTake(), MciErrFileNotWritable);
    EXPECT_NE(mciText(MciErrFileNotWritable).find("largest size"), std::string::npos) << mciText(MciErrFileNotWritable);
    EXPECT_TRUE(folder.files().empty());
}

TEST_F(TakeFile, WriteFailureMidTakeIsReportedAtStopAndKeepsWhatWasWritten)
{
    MciError stopped = MciOk;
    std::string temporary;
    {
        FileSizeLimit limit(44 + 20000 * 4);  // about 0.45 s of the take
        ASSERT_EQ(startRecorderTake(), MciOk);
        temporary = takePath();
        std::this_thread::sleep_for(700ms);
        // Known while the take records, so that the recorder can say so at once.
        std::string mode;
        EXPECT_EQ(mci("status capture mode", &mode), MciOk);
        EXPECT_EQ(mode, "write failed");
        stopped = mci("stop capture");
    }
    EXPECT_EQ(stopped, MciErrFileNotWritable);
    EXPECT_NE(mciText(MciErrFileNotWritable).find(temporary), std::string::npos);
    EXPECT_NE(mciText(MciErrFileNotWritable).find("stopped after 0 seconds because the file has reached"),
              std::string::npos)
        << mciText(MciErrFileNotWritable);
    mci("close capture");
    WavHeaderSizes sizes = readWavHeader(temporary);
    EXPECT_TRUE(sizes.valid);
    EXPECT_GT(sizes.data, 0u);
    EXPECT_EQ(sizes.data + 44, std::filesystem::file_size(temporary));  // cut back to what was counted
}

}  // namespace
}  // namespace pad::test
