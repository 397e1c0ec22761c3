// SPDX-License-Identifier: GPL-3.0-or-later
// A process that starts a take the way the recorder does, in its current directory, says so on standard output,
// and then waits to be killed: the killed-take test reads what it leaves behind.

#include "platform/api/mci.h"

#include <cstdio>
#include <unistd.h>

int main()
{
    pad::mciSendStringA("close all", nullptr, 0, nullptr);
    for (const char* command :
         {"open new type waveaudio alias capture",
          "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400",
          "record capture"}) {
        if (pad::MciError result = pad::mciSendStringA(command, nullptr, 0, nullptr); result != 0) {
            std::printf("failed %u\n", result);
            return 1;
        }
    }
    std::printf("recording\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
