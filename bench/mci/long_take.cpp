// Measures a long take through the real command functions: resident memory over the take, frames lost to
// overruns, and how long "stop" and "save" take at its end.
//   mci_long_take [seconds=600] [folder=.]
// Prints one line per minute and a summary; the saved file is left in the folder.

#include "platform/mci.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
    return -1;
}

std::string query(const std::string& command)
{
    char reply[512] = {};
    return pad::mciSendStringA(command.c_str(), reply, sizeof reply, nullptr) == 0 ? reply : "?";
}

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

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    if (argc > 2 && ::chdir(argv[2]) != 0)
        return 2;
    send("close all");
    long idleRss = statusKb("VmRSS:");
    auto startStart = std::chrono::steady_clock::now();
    if (!send("open new type waveaudio alias capture")
        || !send("set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400")
        || !send("record capture"))
        return 1;
    double startMs = msSince(startStart);
    auto start = std::chrono::steady_clock::now();
    long peakRss = 0;
    for (int s = 1; s <= seconds; ++s) {
        std::this_thread::sleep_until(start + std::chrono::seconds(s));
        long rss = statusKb("VmRSS:");
        peakRss = std::max(peakRss, rss);
        if (s % 60 == 0 || s == seconds)
            std::printf("t=%4d s  rss=%ld kB  frames=%s  dropped=%s\n", s, rss, query("status capture frames").c_str(),
                        query("status capture dropped").c_str());
        std::fflush(stdout);
    }
    double takeSeconds = msSince(start) / 1000;
    auto stopStart = std::chrono::steady_clock::now();
    bool stopped = send("stop capture");
    double stopMs = msSince(stopStart);
    std::string frames = query("status capture frames");
    std::string dropped = query("status capture dropped");
    std::string name = "long_take_" + std::to_string(::getpid()) + ".WAV";
    auto saveStart = std::chrono::steady_clock::now();
    bool saved = send(("save capture " + name).c_str());
    double saveMs = msSince(saveStart);
    send("close capture");
    std::printf("take %.1f s: frames %s (expected about %.0f), dropped %s\n", takeSeconds, frames.c_str(),
                takeSeconds * 44100, dropped.c_str());
    std::printf("rss idle %ld kB, peak during take %ld kB (+%ld kB), VmHWM %ld kB\n", idleRss, peakRss,
                peakRss - idleRss, statusKb("VmHWM:"));
    std::printf("start (open, set, record) %.1f ms\n", startMs);
    std::printf("stop %.1f ms%s, save %.1f ms%s -> %s\n", stopMs, stopped ? "" : " (failed)", saveMs,
                saved ? "" : " (failed)", name.c_str());
    return stopped && saved ? 0 : 1;
}
