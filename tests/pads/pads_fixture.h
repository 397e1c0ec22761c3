// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1 with its real sound engine on a manual device (the test renders, and so plays the part of the audio
// thread), real sample files in a folder of the test's own that stands for the program's folder, and the test
// program services, whose file chooser answers from a script in place of the person who picks a file.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample_loader.h"
#include "tests/audio/sound_files.h"
#include "tests/panel/test_program.h"

namespace pad::test {

class PadsTest : public ::testing::Test {
protected:
    static constexpr int Rate = 44100;
    static constexpr double Amplitude = 0.5;

    PadsTest() { program.folder = files.root(); }

    // Builds the window and runs its start-up sequence, as the program does.
    Form1& load()
    {
        form = std::make_unique<Form1>(engine, program);
        form->Form_Load();
        return *form;
    }

    // Pad n's own tone, so that a render tells which file sounds.
    static double padHz(int n) { return 200.0 + 50.0 * n; }
    // The default file of pad n (S1.mp3 ...) as a tone of the given length.
    void writePadSample(int n, double seconds)
    {
        writeMp3(files.path("S" + std::to_string(n) + ".mp3"), Rate, 2, frames(seconds), sine(padHz(n), Amplitude));
    }
    void writeTone(const std::string& path, double hz, double seconds)
    {
        writeSound(path, Rate, 2, frames(seconds), sine(hz, Amplitude));
    }

    // A file that loops cleanly: 441 Hz is 100 frames a cycle, and 4400 frames hold 44 whole cycles.
    std::string writeLoop()
    {
        const std::string path = files.path("loop.wav");
        writeSound(path, Rate, 2, 4400, sine(441.0, Amplitude), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        return path;
    }

    // Waits until the loader has answered every put and decoded every file, so the next render plays them.
    void settle() { engine.loader().waitIdle(); }
    std::vector<float> renderSeconds(double seconds) { return device().render(static_cast<int>(frames(seconds))); }
    ManualDevice& device() { return static_cast<ManualDevice&>(engine.device()); }
    static long frames(double seconds) { return static_cast<long>(seconds * Rate); }

    // The frequency and level of the left channel of a render, skipping its first 50 ms of fade and codec delay.
    static double hzOf(const std::vector<float>& out)
    {
        return zeroCrossingHz(out, 0, frames(0.05), static_cast<long>(out.size() / 2), Rate);
    }
    static double levelOf(const std::vector<float>& out, int channel = 0)
    {
        return rms(out, channel, frames(0.05), static_cast<long>(out.size() / 2));
    }

    TempFolder files;
    TestProgram program;
    AudioEngine engine{std::make_unique<ManualDevice>(Rate, 256), AudioEngine::DefaultSlots};
    std::unique_ptr<Form1> form;
};

}  // namespace pad::test
