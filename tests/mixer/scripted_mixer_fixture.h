// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1 over the scripted mixer (tests/alsa/scripted_mixer_backend.h), seen through a block witness: a fake mixer,
// because no real one can be told to report a chosen range or to refuse a chosen step. The global-memory counts
// are taken when the case starts, so that a case can tell what SetVolume left behind.

#include <gtest/gtest.h>

#include <memory>

#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/api/global_memory.h"
#include "platform/api/mixer_backend.h"
#include "tests/alsa/scripted_mixer_backend.h"
#include "tests/mixer/block_witness_backend.h"
#include "tests/panel/test_program.h"

namespace pad::test {

struct ScriptedMixerFixture : ::testing::Test {
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
    Form1 form{engine, program};
    std::shared_ptr<MixerScript> script = std::make_shared<MixerScript>();
    std::shared_ptr<BlockWitness> witness = std::make_shared<BlockWitness>();
    std::shared_ptr<MixerBackend> previous;
    GlobalMemoryCounts before{};

    void SetUp() override
    {
        previous = setMixerBackend(
            std::make_shared<BlockWitnessBackend>(std::make_shared<ScriptedMixerBackend>(script), witness));
        before = globalMemoryCounts();
    }
    void TearDown() override { setMixerBackend(previous); }

    // Every mixer opened was closed, every block allocated was freed, and nothing was freed twice.
    void expectNothingLeftOpen() const
    {
        EXPECT_EQ(script->closes, script->opens);
        EXPECT_EQ(globalMemoryCounts().liveBlocks, before.liveBlocks);
        EXPECT_EQ(globalMemoryCounts().refusedFrees, before.refusedFrees);
    }
};

}  // namespace pad::test
