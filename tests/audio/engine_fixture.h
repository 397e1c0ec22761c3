// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real engine on a manual device: the test thread renders, and so plays the part of the audio thread.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample_loader.h"
#include "platform/api/media_player.h"
#include "tests/audio/sound_files.h"

namespace pad::test {

class EngineTest : public ::testing::Test {
protected:
    static constexpr int Rate = 44100;
    static constexpr int Period = 256;

    explicit EngineTest(int deviceRate = Rate)
        : engine(std::make_unique<ManualDevice>(deviceRate, Period), AudioEngine::DefaultSlots),
          device(static_cast<ManualDevice&>(engine.device()))
    {
    }

    // Waits for the loader to answer every put, so the next render starts the voices at its first frame.
    void settle() { engine.loader().waitIdle(); }
    std::vector<float> render(long frames) { return device.render(static_cast<int>(frames)); }
    std::vector<float> renderSeconds(double seconds)
    {
        return render(static_cast<long>(seconds * device.sampleRate()));
    }

    MediaPlayer& player(int slot)
    {
        while (static_cast<int>(m_players.size()) <= slot)
            m_players.push_back(std::make_unique<MediaPlayer>(engine, static_cast<int>(m_players.size())));
        return *m_players[static_cast<std::size_t>(slot)];
    }

    long fadeInFrames() const { return static_cast<long>(VoiceMixer::FadeInSeconds * device.sampleRate() + 0.5); }
    long fadeOutFrames() const { return static_cast<long>(VoiceMixer::FadeOutSeconds * device.sampleRate() + 0.5); }

    TempFolder files;
    AudioEngine engine;
    ManualDevice& device;

private:
    std::vector<std::unique_ptr<MediaPlayer>> m_players;
};

}  // namespace pad::test
