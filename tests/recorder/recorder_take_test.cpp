// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder with the product's command interpreter on a synthetic input (every frame carries its number), real
// files in a scratch folder: the take survives a failed save in the file the message names, a second take in the
// same second gets a file of its own, and a disk that fills during a take stops it at once with one message.

#include "tests/recorder/recorder_fixture.h"

#include <sndfile.h>

#include <linux/capability.h>
#include <regex>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/mci/wave_audio_interpreter.h"
#include "tests/mci/synthetic_capture_source.h"
#include "tests/mci/without_folder_override.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

// The frames are numbered from 0 in each take: a take that holds all its own frames holds 0, 1, 2, ...
void expectWholeTake(const WavSamples& take)
{
    EXPECT_EQ(take.info.samplerate, 44100);
    EXPECT_EQ(take.info.channels, 2);
    // 44100 / 20 is 2205 frames, or 50 ms, well below the shortest take checked here (a 150 ms
    // wait), so a slow start doesn't fail the test.
    EXPECT_GT(take.info.frames, 44100 / 20);
    // Only the first channel is compared, and in 16 bits, so the numbering may wrap: frame 65536
    // is expected to read 0 again.
    for (std::size_t f = 0; f < take.samples.size() / 2; ++f)
        ASSERT_EQ(static_cast<std::uint16_t>(take.samples[2 * f]), static_cast<std::uint16_t>(f)) << "frame " << f;
}

class RecorderTake : public RecorderTest {
protected:
    // The clock stands still, so each start in a test derives the same dated name.
    RecorderTake() { program.time = "22/12/2026 15:04:05"; }

    static WaveAudioOptions options(std::shared_ptr<SyntheticInput> input)
    {
        WaveAudioOptions o;
        // The lambda holds its own reference to the shared input, so a change the test makes
        // through its pointer is seen by sources made later.
        o.source = [input] { return std::make_unique<SyntheticCaptureSource>(input); };
        o.connectTimeout = 500ms;
        o.blockFrames = 256;
        o.sizeInterval = 100ms;
        return o;
    }

    std::shared_ptr<SyntheticInput> input = std::make_shared<SyntheticInput>();
    // Must stay declared after the input, which its initialiser reads.
    InstalledInterpreter installed{std::make_shared<WaveAudioInterpreter>(options(input))};
};

TEST_F(RecorderTake, FailedSaveKeepsTheTakeInTheFileTheMessageNames)
{
    form.rec.click();
    ASSERT_EQ(form.rec.Caption(), "REC");
    std::this_thread::sleep_for(300ms);
    // Without write permission the folder accepts no new or renamed entries, so the save under the
    // dated name fails. Recording has to be running by then.
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        // Permission bits don't bind a process with CAP_DAC_OVERRIDE, as root usually has, so the
        // stop runs inside this guard's scope.
        WithoutFolderOverride asUser;
        form.stop.click();
    }
    // Restored before the first assertion after the stop, since a failing ASSERT returns at once
    // and would leave the folder read-only.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);

    ASSERT_EQ(program.messages.size(), 1u);
    const std::string& message = program.messages[0];
    std::smatch match;
    // The group captures an absolute path without spaces, ending in lower-case .wav, unlike the
    // dated name's .WAV.
    ASSERT_TRUE(std::regex_search(message, match, std::regex(R"(kept in (/\S+\.wav))"))) << message;
    const std::string kept = match[1].str();
    EXPECT_EQ(std::filesystem::path(kept).parent_path(), folder.path());
    EXPECT_FALSE(std::filesystem::exists(form.RecordFileName));
    EXPECT_EQ(folder.files(), std::vector<std::string>{std::filesystem::path(kept).filename().string()});
    expectWholeTake(readWavSamples(kept));
    EXPECT_EQ(form.rec.Caption(), "");
    EXPECT_EQ(form.Label1.Caption(), "");

    // The next start's "close all" leaves that file alone.
    program.messages.clear();
    // The failed save left the dated name free, so this take gets it without a "_2".
    form.rec.click();
    std::this_thread::sleep_for(100ms);
    form.stop.click();
    EXPECT_TRUE(program.messages.empty()) << program.messages[0];
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_TRUE(std::filesystem::exists("22_12_2026_15_04_05.WAV"));
}

TEST_F(RecorderTake, TakesStartedInTheSameSecondGetFilesOfTheirOwn)
{
    std::uintmax_t firstSize = 0;
    for (int take = 0; take < 3; ++take) {
        form.rec.click();
        std::this_thread::sleep_for(150ms);
        form.stop.click();
        // Measured before the second take starts, so the later comparison shows whether another
        // take wrote into the first file.
        if (take == 0)
            firstSize = std::filesystem::file_size("22_12_2026_15_04_05.WAV");
    }
    EXPECT_TRUE(program.messages.empty());
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"22_12_2026_15_04_05.WAV", "22_12_2026_15_04_05_2.WAV",
                                                        "22_12_2026_15_04_05_3.WAV"}));
    EXPECT_EQ(std::filesystem::file_size("22_12_2026_15_04_05.WAV"), firstSize);
    for (const std::string& name : folder.files()) {
        SCOPED_TRACE(name);
        expectWholeTake(readWavSamples(name));
    }
}

// A small tmpfs of the test's own as the current folder, so that the disk fills for real (ENOSPC). Mounting needs
// CAP_SYS_ADMIN; without it the test is skipped.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, std::size_t bytes) : m_path(at)
    {
        std::filesystem::create_directory(m_path);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_problem = std::string("no tmpfs could be mounted: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
    ~SmallDisk()
    {
        if (!m_mounted)
            return;
        std::filesystem::current_path(m_previous);
        ::umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    const std::string& problem() const { return m_problem; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
    bool m_mounted = false;
    std::string m_problem;
};

// The two sizes of a WAV header: of the RIFF chunk and of the data chunk.
std::pair<std::uint32_t, std::uint32_t> headerSizes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char h[44] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const auto at = [&](int i) {
        return std::uint32_t(h[i]) | h[i + 1] << 8 | h[i + 2] << 16 | std::uint32_t(h[i + 3]) << 24;
    };
    return {at(4), at(40)};
}

class RecorderOnASmallDisk : public RecorderTake {
protected:
    // A reservation that the small disk can hold, so that the take starts and the disk fills while it records.
    static WaveAudioOptions smallReserve(std::shared_ptr<SyntheticInput> input)
    {
        WaveAudioOptions o = options(std::move(input));
        o.reserveTime = 100ms;
        return o;
    }
    InstalledInterpreter smallInstalled{std::make_shared<WaveAudioInterpreter>(smallReserve(input))};
};

TEST_F(RecorderOnASmallDisk, ADiskThatFillsStopsTheTakeAtOnceWithOneMessageOfItsLengthAndPlace)
{
    // About 1.5 s of a 44.1 kHz stereo take.
    SmallDisk disk(folder.path() / "small", 256 * 1024);
    if (!disk.problem().empty())
        GTEST_SKIP() << disk.problem();
    form.rec.click();
    ASSERT_EQ(form.rec.Caption(), "REC");
    // The window's one-second tick, faster: the take goes on until a tick finds the disk full.
    int ticksTaken = 0;
    for (const auto end = std::chrono::steady_clock::now() + 20s;
         program.messages.empty() && std::chrono::steady_clock::now() < end; ++ticksTaken) {
        std::this_thread::sleep_for(100ms);
        form.Timer1.tick();
    }
    ASSERT_EQ(program.messages.size(), 1u) << "no message while recording onto a full disk";
    EXPECT_EQ(form.rec.Caption(), "");
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    const std::string message = program.messages[0];
    EXPECT_NE(message.find("the disk is full"), std::string::npos) << message;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(message, match, std::regex(R"(kept in (/\S+\.wav)\.)"))) << message;
    const std::string kept = match[1].str();
    EXPECT_EQ(std::filesystem::path(kept).parent_path(), std::filesystem::current_path());

    // The clock stays where it stopped and rec stops blinking; nothing more is said, at the ticks or at stop.
    const std::string clock = form.Label4.Caption();
    EXPECT_EQ(60 * form.RecMinutes + form.RecSeconds, ticksTaken - 1) << "the tick that found the disk full counted";
    ticks(3);
    form.stop.click();
    EXPECT_EQ(form.Label4.Caption(), clock);
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    EXPECT_EQ(program.messages.size(), 1u) << program.messages.back();

    // What fit is a whole WAV, its header sized to it, and the message gives its length.
    const WavSamples take = readWavSamples(kept);
    expectWholeTake(take);
    const auto [riff, data] = headerSizes(kept);
    EXPECT_EQ(data, static_cast<std::uint32_t>(take.info.frames * 4));
    EXPECT_EQ(riff, data + 36);
    EXPECT_EQ(std::filesystem::file_size(kept), data + 44u);
    const long seconds = static_cast<long>(take.info.frames / 44100);
    EXPECT_NE(message.find("after " + std::to_string(seconds) + (seconds == 1 ? " second " : " seconds ")),
              std::string::npos)
        << message;
    // Said once: no sentence of the message comes twice.
    EXPECT_EQ(message.find("could not be written"), message.rfind("could not be written")) << message;
}

TEST_F(RecorderTake, FailedStartLeavesNoFileAndGoesBackToIdle)
{
    input->open = SyntheticInput::Open::Fails;
    form.rec.click();
    ASSERT_EQ(program.messages.size(), 1u);
    // The message must be exactly the code's text: with nothing recorded, no kept file is named.
    EXPECT_EQ(program.messages[0], mciResultText(MciErrNoCaptureDevice));
    EXPECT_EQ(form.rec.Caption(), "");
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    EXPECT_TRUE(folder.files().empty());
}

}  // namespace
}  // namespace pad::test
