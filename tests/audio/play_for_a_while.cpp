// SPDX-License-Identifier: GPL-3.0-or-later
// A small program for the dropout tests: plays a looping tone on the default output for the given seconds, then
// ends, so the engine reports at its end what it counted.   play_for_a_while SECONDS [PERIOD, 0 = the default]
// With a count and a gap it plays that many short tones instead, the gap apart, as a player taps a pad; a gap
// longer than a second lets the output rest between them (the program's own rests only after a longer silence).   play_for_a_while 0 PERIOD TAPS GAP_SECONDS
// Prints "playing" on standard output once the server has pulled a tenth of a second of the tone, and only then
// counts the seconds: a stall before that would stop a program that has not started to play.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/audio/reconnecting_output.h"
#include "platform/audio/voice_mixer.h"
#include "platform/api/media_player.h"
#include "tests/audio/sound_files.h"

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int period = argc > 2 ? std::atoi(argv[2]) : 0;
    const int taps = argc > 3 ? std::atoi(argv[3]) : 0;
    const double gap = argc > 4 ? std::atof(argv[4]) : 0.0;
    pad::test::TempFolder files;
    const std::string path = files.path("loop.wav");
    pad::test::writeSound(path, 44100, 2, 4400, pad::test::sine(441.0, 0.5));
    // A tap's gap over a second rests the output: the taps must meet a stream that wakes, as after a long pause.
    pad::OutputChoice choice;
    if (period > 0) {
        choice.period = period;
        choice.stepUp = false;
    }
    if (taps > 0)
        choice.restAfter = std::chrono::seconds(1);
    auto engine = std::make_unique<pad::AudioEngine>(std::make_unique<pad::ReconnectingOutput>(choice), 1);
    pad::MediaPlayer player(*engine, 0);
    if (taps > 0) {
        for (int i = 0; i < taps; ++i) {
            player.setURL(path);
            std::this_thread::sleep_for(std::chrono::duration<double>(gap));
        }
        player.close();
        return 0;
    }
    player.settings.setMode("loop", true);
    player.setURL(path);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine->voiceMixer().framesRendered() < 4410 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::puts(engine->voiceMixer().framesRendered() >= 4410 ? "playing" : "never played");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    player.close();
    return 0;
}
