// SPDX-License-Identifier: GPL-3.0-or-later
// Measures a long take through the real command functions: resident memory over the take, frames lost to
// overruns, and how long "stop" and "save" take at its end.
//   mci_long_take [seconds=600] [folder=.] [input|mix]
// "input" (the default) records the sound server's default input; "mix" records what eighteen looping voices play
// on the default output (the silent clock where there is none), the tap's own dropped frames counted too.
// Prints one line per minute and a summary; the saved file is left in the folder.

#include "platform/audio/audio_engine.h"
#include "platform/audio/mix_tap.h"
#include "platform/audio/sample_loader.h"
#include "platform/api/mci.h"
#include "platform/mci/record_source.h"
#include "platform/api/media_player.h"

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <vector>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Matches a line that starts with field and lets strtol skip the padding and stop at the unit, so
// "VmRSS:" on a line "VmRSS:   5120 kB" gives 5120. The colon belongs in field, as the number is
// parsed straight after it. Gives -1 when no line matches.
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
    return -1;
}

// A failed command yields "?", so a status that can't be read shows up in the printed line and the
// take goes on.
std::string query(const std::string& command)
{
    char reply[512] = {};
    return pad::mciSendStringA(command.c_str(), reply, sizeof reply, nullptr) == 0 ? reply : "?";
}

// Reports a failure on stderr with its error text and leaves it to the caller whether to go on.
bool send(const char* command)
{
    pad::MciError result = pad::mciSendStringA(command, nullptr, 0, nullptr);
    if (result != 0) {
        char text[255] = {};
        pad::mciGetErrorStringA(result, text, sizeof text);
        std::fprintf(stderr, "%s: %u %s\n", command, result, text);
    }
    return result == 0;
}

// Eighteen voices of two-second tones, each its own pitch, looping: the program's largest load.
struct Voices {
    // Declared before players because members are destroyed in reverse order: each player holds on
    // to this engine and has to go first.
    std::unique_ptr<pad::AudioEngine> engine = pad::AudioEngine::openDefaultOutput();
    std::vector<std::unique_ptr<pad::MediaPlayer>> players;

    Voices()
    {
        for (int i = 0; i < engine->slots(); ++i) {
            const std::string path = "/tmp/long_take_voice_" + std::to_string(::getpid()) + "_" + std::to_string(i) +
                                     ".wav";
            SF_INFO info{};
            info.samplerate = 44100;
            info.channels = 2;
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
            // Two seconds at 44100 Hz, as interleaved left and right samples.
            std::vector<float> frames(2 * 88200);
            // Voice 0 sounds at 110 Hz, voice 17 at 110 + 37 * 17 = 739 Hz. Whole-number pitches
            // fit whole cycles into two seconds, so the loop joins without a jump, and eighteen
            // peaks of 0.05 add up to 0.9 at most, below full scale.
            for (std::size_t f = 0; f < 88200; ++f)
                frames[2 * f] = frames[2 * f + 1] = 0.05f * static_cast<float>(
                                                                std::sin(2 * M_PI * (110.0 + 37.0 * i) * f / 44100));
            sf_writef_float(file, frames.data(), 88200);
            sf_close(file);
            auto player = std::make_unique<pad::MediaPlayer>(*engine, i);
            player->settings.setMode("loop", true);
            player->setURL(path);
            players.push_back(std::move(player));
            paths.push_back(path);
        }
        // The files are unlinked only after this wait, since the loader is given paths and needs
        // them to exist until it has read them.
        engine->loader().waitIdle();
        for (const std::string& path : paths)
            ::unlink(path.c_str());
    }
    std::vector<std::string> paths;
};

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    // The save below uses a bare file name, so the working directory decides where the take lands.
    if (argc > 2 && ::chdir(argv[2]) != 0)
        return 2;
    const bool mix = argc > 3 && std::string(argv[3]) == "mix";
    // Held until main returns, so the voices keep looping for the whole take; stays null for
    // "input".
    std::unique_ptr<Voices> voices;
    if (mix) {
        voices = std::make_unique<Voices>();
        pad::setRecordSource(pad::RecordSource::PadMix);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    send("close all");
    // Read after the voices are loaded, so their memory counts as idle and not as growth of the
    // take.
    long idleRss = statusKb("VmRSS:");
    auto startStart = std::chrono::steady_clock::now();
    // The format values depend on each other: alignment 4 is 2 channels of 2 bytes, and 176400 is
    // 44100 * 4. The first command that fails skips the rest.
    if (!send("open new type waveaudio alias capture") ||
        !send("set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400") ||
        !send("record capture"))
        return 1;
    double startMs = msSince(startStart);
    auto start = std::chrono::steady_clock::now();
    long peakRss = 0;
    for (int s = 1; s <= seconds; ++s) {
        // Waits for a point counted from the start, so time spent on reading and printing doesn't
        // add up over a long take.
        std::this_thread::sleep_until(start + std::chrono::seconds(s));
        long rss = statusKb("VmRSS:");
        peakRss = std::max(peakRss, rss);
        // A run of 90 seconds prints at 60 and at 90.
        if (s % 60 == 0 || s == seconds)
            std::printf("t=%4d s  rss=%ld kB  frames=%s  dropped=%s  mix dropped=%llu\n", s, rss,
                        query("status capture frames").c_str(), query("status capture dropped").c_str(),
                        static_cast<unsigned long long>(pad::MixTap::program().droppedFrames()));
        std::fflush(stdout);
    }
    // Taken before "stop", so that the time stopping needs doesn't raise the expected frame count.
    double takeSeconds = msSince(start) / 1000;
    auto stopStart = std::chrono::steady_clock::now();
    bool stopped = send("stop capture");
    double stopMs = msSince(stopStart);
    // Asked for while the alias is still open; "close capture" below ends it.
    std::string frames = query("status capture frames");
    std::string dropped = query("status capture dropped");
    std::string name = "long_take_" + std::to_string(::getpid()) + ".WAV";
    auto saveStart = std::chrono::steady_clock::now();
    bool saved = send(("save capture " + name).c_str());
    double saveMs = msSince(saveStart);
    send("close capture");
    std::printf("take %.1f s: frames %s (expected about %.0f), dropped %s\n", takeSeconds, frames.c_str(),
                takeSeconds * 44100, dropped.c_str());
    // The peak comes from one sample a second and misses shorter spikes; VmHWM is the kernel's own
    // high-water mark for the whole process, the save included.
    std::printf("rss idle %ld kB, peak during take %ld kB (+%ld kB), VmHWM %ld kB\n", idleRss, peakRss,
                peakRss - idleRss, statusKb("VmHWM:"));
    std::printf("start (open, set, record) %.1f ms\n", startMs);
    std::printf("stop %.1f ms%s, save %.1f ms%s -> %s\n", stopMs, stopped ? "" : " (failed)", saveMs,
                saved ? "" : " (failed)", name.c_str());
    return stopped && saved ? 0 : 1;
}
