// A small program for the dropout tests: plays a looping tone on the default output for the given seconds, then
// ends, so the engine reports at its end what it counted.   play_for_a_while SECONDS [PERIOD, 0 = the default]

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/api/media_player.h"
#include "tests/audio/sound_files.h"

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    pad::test::TempFolder files;
    const std::string path = files.path("loop.wav");
    pad::test::writeSound(path, 44100, 2, 4400, pad::test::sine(441.0, 0.5));
    const int period = argc > 2 ? std::atoi(argv[2]) : 0;
    auto engine = pad::AudioEngine::openDefaultOutput(1, period);
    pad::MediaPlayer player(*engine, 0);
    player.settings.setMode("loop", true);
    player.setURL(path);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    player.close();
    return 0;
}
