// SPDX-License-Identifier: GPL-3.0-or-later
// The interpreter on the real capture path: the sound server's default input, which the test command sets to the
// monitor of a null sink, so that a tone played into the sink is what gets recorded.

#include "tests/mci/mci_test_support.h"
#include "tests/mci/without_folder_override.h"

#include "platform/audio/audio_engine.h"
#include "platform/api/media_player.h"
#include "tests/audio/sound_files.h"

#include <SDL.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <csignal>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pad::test {
namespace {

using namespace std::chrono_literals;

constexpr double ToneHz = 1000.0;

short toneSample(std::uint64_t frame)
{
    return static_cast<short>(16384 * std::sin(2 * M_PI * ToneHz * static_cast<double>(frame) / 44100));
}

class TonePlayer {
public:
    virtual ~TonePlayer() = default;
    virtual bool playing() const = 0;
};

// Plays a sine of ToneHz at half scale into the default sink from a client stream of its own until destroyed.
class PulseTonePlayer : public TonePlayer {
public:
    PulseTonePlayer()
    {
        pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
        pa_buffer_attr attr{static_cast<std::uint32_t>(-1), 4096, static_cast<std::uint32_t>(-1),
                            static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
        m_stream = pa_simple_new(nullptr, "mci test", PA_STREAM_PLAYBACK, nullptr, "tone", &spec, nullptr, &attr,
                                 nullptr);
        if (m_stream)
            m_thread = std::thread([this] { play(); });
    }
    ~PulseTonePlayer() override
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        if (m_stream)
            pa_simple_free(m_stream);
    }
    bool playing() const override { return m_stream != nullptr; }

private:
    void play()
    {
        std::vector<short> block(2 * 441);
        std::uint64_t frame = 0;
        while (m_running) {
            for (std::size_t i = 0; i < block.size(); i += 2, ++frame)
                block[i] = block[i + 1] = toneSample(frame);
            if (pa_simple_write(m_stream, block.data(), block.size() * sizeof(short), nullptr) != 0)
                break;
        }
    }

    pa_simple* m_stream = nullptr;
    std::atomic<bool> m_running{true};
    std::thread m_thread;
};

// The same tone from SDL's pulseaudio driver at 256 frames in this very process, as the panel plays its pads: the
// capture must keep up with it (SDL's own capture through that driver does not).
class SdlTonePlayer : public TonePlayer {
public:
    SdlTonePlayer()
    {
        ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 256;
        want.callback = [](void* self, Uint8* out, int bytes) { static_cast<SdlTonePlayer*>(self)->fill(out, bytes); };
        want.userdata = this;
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_device != 0)
            SDL_PauseAudioDevice(m_device, 0);
    }
    ~SdlTonePlayer() override
    {
        if (m_device != 0)
            SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool playing() const override { return m_device != 0; }

private:
    void fill(Uint8* out, int bytes)
    {
        auto* samples = reinterpret_cast<short*>(out);
        for (int i = 0; i < bytes / 2; i += 2, ++m_frame)
            samples[i] = samples[i + 1] = toneSample(m_frame);
    }

    SDL_AudioDeviceID m_device = 0;
    std::uint64_t m_frame = 0;
};

// The panel's own engine on the default output with all eighteen voices sounding, as a full panel plays while it
// records: ToneHz at half scale on one voice, and seventeen quiet tones of other pitches on the rest, far below it.
class EngineTonePlayer : public TonePlayer {
public:
    EngineTonePlayer() : m_engine(AudioEngine::openDefaultOutput())
    {
        // 441 frames hold ten whole cycles of ToneHz, so the loop repeats without a seam.
        const std::string loud = m_files.path("loud.wav");
        writeSound(loud, 44100, 2, 441, sine(ToneHz, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        for (int slot = 0; slot < AudioEngine::DefaultSlots; ++slot) {
            auto& player = *m_players.emplace_back(std::make_unique<MediaPlayer>(*m_engine, slot));
            std::string path = loud;
            if (slot > 0) {
                path = m_files.path("quiet" + std::to_string(slot) + ".wav");
                writeSound(path, 44100, 2, 44100, sine(200.0 + 37.0 * slot, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
            }
            player.settings.setVolume(slot == 0 ? 100 : 3);
            player.settings.setMode("loop", true);
            player.setURL(path);
        }
    }
    bool playing() const override
    {
        for (const auto& player : m_players)
            if (player->playState() != MediaPlayer::Playing)
                return false;
        return !m_players.empty();
    }

private:
    TempFolder m_files;
    std::unique_ptr<AudioEngine> m_engine;
    std::vector<std::unique_ptr<MediaPlayer>> m_players;
};

class SoundServer : public ::testing::Test {
protected:
    ScratchFolder folder;
};

enum class Player { OtherClient, SdlInThisProcess, EngineWithEighteenVoices };

class RecordedTone : public SoundServer, public ::testing::WithParamInterface<Player> {};

TEST_P(RecordedTone, HasTheFormatLengthPitchAndLevelPlayed)
{
    std::unique_ptr<TonePlayer> tone;
    if (GetParam() == Player::SdlInThisProcess)
        tone = std::make_unique<SdlTonePlayer>();
    else if (GetParam() == Player::EngineWithEighteenVoices)
        tone = std::make_unique<EngineTonePlayer>();
    else
        tone = std::make_unique<PulseTonePlayer>();
    ASSERT_TRUE(tone->playing()) << "no sound server: start one with tools/sound-server.sh";
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::this_thread::sleep_for(2s);
    ASSERT_EQ(mci("stop capture"), MciOk);
    std::string dropped;
    EXPECT_EQ(mci("status capture dropped", &dropped), MciOk);
    EXPECT_EQ(dropped, "0");
    ASSERT_EQ(mci("save capture 22_12_2026_15_04_05.WAV"), MciOk);
    ASSERT_EQ(mci("close capture"), MciOk);
    EXPECT_EQ(folder.files(), std::vector<std::string>{"22_12_2026_15_04_05.WAV"});

    WavSamples r = readWavSamples("22_12_2026_15_04_05.WAV");
    EXPECT_EQ(r.info.samplerate, 44100);
    EXPECT_EQ(r.info.channels, 2);
    EXPECT_EQ(r.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_NEAR(static_cast<double>(r.info.frames) / 44100, 2.0, 0.15);
    // The middle second, away from the edges: the tone's frequency by zero crossings, and its level.
    std::size_t from = 2 * 22050, frames = 44100;
    ASSERT_GE(r.samples.size(), 2 * (from / 2 + frames));
    int crossings = 0;
    double energy = 0;
    for (std::size_t i = from; i < from + 2 * frames; i += 2) {
        crossings += (r.samples[i] < 0) != (r.samples[i + 2] < 0);
        energy += static_cast<double>(r.samples[i]) * r.samples[i];
    }
    EXPECT_NEAR(crossings / 2.0, ToneHz, ToneHz * 0.01);
    EXPECT_NEAR(std::sqrt(energy / frames), 16384 / std::sqrt(2.0), 2000);
}

INSTANTIATE_TEST_SUITE_P(Player, RecordedTone,
                         ::testing::Values(Player::OtherClient, Player::SdlInThisProcess,
                                           Player::EngineWithEighteenVoices),
                         [](const auto& info) {
                             switch (info.param) {
                             case Player::SdlInThisProcess: return "SdlInThisProcess";
                             case Player::EngineWithEighteenVoices: return "EngineWithEighteenVoices";
                             default: return "OtherClient";
                             }
                         });

TEST_F(SoundServer, UnwritableFolderFailsAtRecord)
{
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    WithoutFolderOverride asUser;
    EXPECT_EQ(startRecorderTake(), MciErrFileNotWritable);
    EXPECT_NE(mciText(MciErrFileNotWritable).find("may not be written"), std::string::npos);
    EXPECT_EQ(mci("close all"), MciOk);
    EXPECT_TRUE(folder.files().empty());
}

// Points the client library at another server address for one test.
class ServerAddress {
public:
    explicit ServerAddress(const std::string& address)
    {
        if (const char* old = std::getenv("PULSE_SERVER"))
            m_old = old;
        ::setenv("PULSE_SERVER", address.c_str(), 1);
    }
    ~ServerAddress()
    {
        if (m_old.empty())
            ::unsetenv("PULSE_SERVER");
        else
            ::setenv("PULSE_SERVER", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

TEST_F(SoundServer, NoServerMeansNoCaptureDevice)
{
    ServerAddress nowhere("unix:" + (folder.path() / "no-server").string());
    EXPECT_EQ(startRecorderTake(), MciErrNoCaptureDevice);
    EXPECT_NE(mciText(MciErrNoCaptureDevice).find("sound server"), std::string::npos);
    EXPECT_TRUE(folder.files().empty());
}

TEST_F(SoundServer, ServerThatNeverAnswersDoesNotHoldTheCaller)
{
    // A socket that takes connections into its backlog and never speaks: the client library would wait on it.
    std::string path = (folder.path() / "silent").string();
    int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ServerAddress mute("unix:" + path);
    WaveAudioOptions options = WaveAudioOptions::defaults();
    options.connectTimeout = 1000ms;
    {
        InstalledInterpreter installed(std::make_shared<WaveAudioInterpreter>(options));
        EXPECT_EQ(mci("open new type waveaudio alias capture"), MciErrNoCaptureDevice);
    }
    ::close(silent);  // the abandoned connect now fails and its thread ends
}

// Freezes the test command's sound server (SIGSTOP) for as long as it lives, as a server hung by a stuck driver or a
// debugger would be; it runs again however the test ends.
class FrozenServer {
public:
    FrozenServer()
    {
        // The test servers keep their state, pid files included, in the folder they give as XDG_RUNTIME_DIR.
        const char* state = std::getenv("PAD_SOUND_STATE");
        if (!state)
            state = std::getenv("XDG_RUNTIME_DIR");
        std::ifstream file(std::string(state ? state : "") + "/server.pid");
        file >> m_pid;
        if (m_pid > 0 && ::kill(m_pid, SIGSTOP) != 0)
            m_pid = 0;
    }
    ~FrozenServer() { thaw(); }
    bool frozen() const { return m_pid > 0; }
    void thaw()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
};

TEST_F(SoundServer, StopReturnsWhileTheServerIsFrozenAndKeepsWhatWasRecorded)
{
    PulseTonePlayer tone;
    ASSERT_TRUE(tone.playing()) << "no sound server: start one with tools/sound-server.sh";
    ASSERT_EQ(startRecorderTake(), MciOk);
    std::this_thread::sleep_for(1500ms);
    std::string before;
    ASSERT_EQ(mci("status capture frames", &before), MciOk);
    FrozenServer freeze;
    ASSERT_TRUE(freeze.frozen())
        << "neither PAD_SOUND_STATE nor XDG_RUNTIME_DIR names the server.pid of a server this test may stop";
    std::this_thread::sleep_for(300ms);

    // The stop runs on a thread of its own so that a hang shows as a failure, not as a test that never ends.
    std::atomic<bool> returned{false};
    MciError stopped = MciOk;
    std::thread stopper([&] {
        stopped = mci("stop capture");
        returned = true;
    });
    for (int i = 0; i < 1000 && !returned; ++i)
        std::this_thread::sleep_for(10ms);
    const bool returnedWhileFrozen = returned;
    freeze.thaw();  // lets a hung stop return, so that the test can end
    stopper.join();
    ASSERT_TRUE(returnedWhileFrozen) << "stop waited on the frozen server";
    EXPECT_EQ(stopped, MciOk);

    ASSERT_EQ(mci("save capture 26_12_2026_07_00_00.WAV"), MciOk);
    ASSERT_EQ(mci("close capture"), MciOk);
    WavSamples r = readWavSamples("26_12_2026_07_00_00.WAV");
    EXPECT_GE(static_cast<std::uint64_t>(r.info.frames), std::stoull(before))
        << "the take lost what came before the freeze";
    EXPECT_GT(r.info.frames, 44100) << "a second and a half was recorded before the freeze";
    // What was recorded is the tone, not silence: the file keeps the take's frames as captured.
    double energy = 0;
    for (std::size_t i = 2 * 22050; i < 2 * 44100 && i < r.samples.size(); i += 2)
        energy += static_cast<double>(r.samples[i]) * r.samples[i];
    EXPECT_NEAR(std::sqrt(energy / 22050), 16384 / std::sqrt(2.0), 2000);
}

TEST_F(SoundServer, KilledTakeLeavesAPlayableFile)
{
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char helperPath[] = MCI_TAKE_HELPER;
    char* argv[] = {helperPath, nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, helperPath, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char said[32] = {};
    ssize_t n = ::read(out[0], said, sizeof said - 1);
    ::close(out[0]);
    bool recording = n > 0 && std::string(said) == "recording\n";
    if (recording)
        std::this_thread::sleep_for(2500ms);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(recording) << said;

    std::vector<std::string> files = folder.files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("pad-take-", 0), 0u) << files[0];
    WavSamples r = readWavSamples(files[0]);
    EXPECT_EQ(r.info.samplerate, 44100);
    EXPECT_EQ(r.info.channels, 2);
    // The sizes are rewritten every second: the header covers the take up to at most about a second before the kill.
    double seconds = static_cast<double>(r.info.frames) / 44100;
    EXPECT_GE(seconds, 1.3);
    EXPECT_LE(seconds, 2.6);
    EXPECT_EQ(static_cast<std::size_t>(r.info.frames) * 2, r.samples.size());
}

}  // namespace
}  // namespace pad::test
