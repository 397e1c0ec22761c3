// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 records through the product's command interpreter from the sound server's default input, which the test
// command sets to the monitor of a null sink: a tone that another client plays into the sink is what gets saved.

#include "tests/recorder/recorder_fixture.h"

#include <sndfile.h>

#include <cmath>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace pad::test {
namespace {

using namespace std::chrono_literals;

constexpr double ToneHz = 1000.0;
constexpr int ToneLevel = 16384;

// Writes a sine of ToneHz at half scale, 44100 Hz stereo.
void writeTone(const std::string& path, double seconds)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> samples(static_cast<std::size_t>(seconds * 44100) * 2);
    for (std::size_t i = 0; i < samples.size(); i += 2)
        samples[i] = samples[i + 1] = static_cast<short>(
            ToneLevel * std::sin(2 * M_PI * ToneHz * static_cast<double>(i / 2) / 44100));
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    sf_close(file);
}

// paplay of a file into the default sink, as another program would play it; ended when destroyed.
class Paplay {
public:
    explicit Paplay(const std::string& path)
    {
        std::string program = "paplay";
        char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
        if (::posix_spawnp(&m_child, "paplay", nullptr, nullptr, argv, environ) != 0)
            m_child = 0;
    }
    ~Paplay()
    {
        if (m_child == 0)
            return;
        ::kill(m_child, SIGTERM);
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
    // False once the player has ended (it could not reach the server).
    bool running()
    {
        int status = 0;
        return m_child != 0 && ::waitpid(m_child, &status, WNOHANG) == 0;
    }

private:
    pid_t m_child = 0;
};

class RecorderOnTheSoundServer : public RecorderTest {
protected:
    InstalledInterpreter installed{nullptr};  // the product's interpreter
};

TEST_F(RecorderOnTheSoundServer, RecordsAPlayedToneIntoTheDatedFile)
{
    writeTone("tone.tmp", 6.0);
    Paplay tone("tone.tmp");
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(tone.running()) << "paplay ended: start a sound server with tools/sound-server.sh";

    const auto clicked = std::chrono::steady_clock::now();
    form.rec.click();
    ASSERT_EQ(form.rec.Caption(), "REC") << (program.messages.empty() ? "" : program.messages[0]);
    const std::string name = form.RecordFileName;
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d\d_\d\d_\d{4}_\d\d_\d\d_\d\d\.WAV)"))) << name;
    // The tick by hand, once a second.
    const auto started = std::chrono::steady_clock::now();
    for (int second = 1; second <= 2; ++second) {
        std::this_thread::sleep_until(started + second * 1s);
        form.Timer1.tick();
    }
    EXPECT_EQ(form.Label4.Caption(), "0 : 2");
    EXPECT_EQ(form.rec.BackColor(), colour::Red);
    const auto stopping = std::chrono::steady_clock::now();
    form.stop.click();
    const auto stopped = std::chrono::steady_clock::now();
    RecordProperty("stop_ms", static_cast<int>((stopped - stopping) / 1ms));
    EXPECT_TRUE(program.messages.empty()) << program.messages[0];
    EXPECT_EQ(form.rec.Caption(), "");
    EXPECT_EQ(form.Label1.Caption(), "");

    std::filesystem::remove("tone.tmp");
    ASSERT_EQ(folder.files(), std::vector<std::string>{name});
    SF_INFO info{};
    SNDFILE* file = sf_open(name.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    RecordProperty("frames", static_cast<int>(info.frames));
    // How close the take comes to the two seconds of the clock depends on the machine's load: a figure of
    // bench/mci's mci_long_take. Here the take is plausible: it holds the middle second checked below, and no more
    // than the time from the click on REC to the end of the click on STOP, with half a second for the
    // capture's own buffering.
    const double takeSeconds = static_cast<double>(info.frames) / 44100;
    EXPECT_LE(takeSeconds, std::chrono::duration<double>(stopped - clicked).count() + 0.5);

    // The middle second, away from the edges: the tone's pitch by zero crossings, and its level, on both channels.
    const std::size_t from = 22050, frames = 44100;
    ASSERT_GE(samples.size(), 2 * (from + frames + 1));
    for (std::size_t channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        int crossings = 0;
        double energy = 0;
        for (std::size_t f = from; f < from + frames; ++f) {
            const short now = samples[2 * f + channel], next = samples[2 * (f + 1) + channel];
            crossings += (now < 0) != (next < 0);
            energy += static_cast<double>(now) * now;
        }
        RecordProperty("hz_" + std::to_string(channel), crossings / 2);
        RecordProperty("rms_" + std::to_string(channel), static_cast<int>(std::sqrt(energy / frames)));
        EXPECT_NEAR(crossings / 2.0, ToneHz, ToneHz * 0.01);
        EXPECT_NEAR(std::sqrt(energy / frames), ToneLevel / std::sqrt(2.0), 2000);
    }
}

}  // namespace
}  // namespace pad::test
