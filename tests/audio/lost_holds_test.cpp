// SPDX-License-Identifier: GPL-3.0-or-later
// A sample the audio thread cannot give back (its return queue full) is leaked rather than freed on that thread;
// such a leak is counted and reported in the engine's end-of-run line, so a player who sees memory grow knows why.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample.h"
#include "platform/audio/voice.h"

namespace pad::test {
namespace {

// Plays the loader's part by hand, and more than it ever does: it starts the slot again and again without taking
// back what the audio thread returns, so that the return queue fills. It remembers every hold it made, so that it
// can tell the lost ones from the returned ones and free both.
class HoldFlood {
public:
    explicit HoldFlood(VoiceMixer& mixer) : m_mixer(mixer)
    {
        std::vector<float> frames(2 * 64, 0.25f);
        m_sample->append(frames.data(), 64);
        m_sample->finish();
    }
    ~HoldFlood()
    {
        for (SampleHold* hold : m_made)
            delete hold;
    }

    void startMany(ManualDevice& device, int starts)
    {
        for (int i = 0; i < starts; ++i) {
            auto* hold = new SampleHold{m_sample};
            m_made.insert(hold);
            ASSERT_TRUE(m_mixer.postStart({0, m_mixer.beginStart(0), hold, {}}));
            device.render(device.periodFrames());
        }
    }

    // With no render running: takes back every hold the mixer still knows of; what is left was lost.
    std::size_t lost()
    {
        for (SampleHold* hold : m_mixer.takeAllHolds()) {
            m_made.erase(hold);
            delete hold;
        }
        return m_made.size();
    }

private:
    VoiceMixer& m_mixer;
    std::shared_ptr<Sample> m_sample = std::make_shared<Sample>();
    std::set<SampleHold*> m_made;
};

TEST(LostHolds, AreCountedAndNamedInTheEndOfRunLine)
{
    struct Case {
        int starts;
        bool anyLost;
    };
    for (const Case c : {Case{100, false}, Case{static_cast<int>(VoiceMixer::ReturnQueueCapacity) + 50, true}}) {
        SCOPED_TRACE(c.starts);
        std::string said;
        {
            auto engine = std::make_unique<AudioEngine>(std::make_unique<ManualDevice>(44100, 256), 1);
            HoldFlood flood(engine->voiceMixer());
            flood.startMany(static_cast<ManualDevice&>(engine->device()), c.starts);
            const std::size_t lost = flood.lost();
            EXPECT_EQ(engine->voiceMixer().lostHolds(), lost);
            EXPECT_EQ(lost > 0, c.anyLost);
            testing::internal::CaptureStderr();
            engine.reset();
            said = testing::internal::GetCapturedStderr();
            if (c.anyLost)
                EXPECT_NE(said.find(", " + std::to_string(lost) + " samples not given back"), std::string::npos)
                    << said;
            else
                EXPECT_EQ(said.find("not given back"), std::string::npos) << said;
        }
    }
}

}  // namespace
}  // namespace pad::test
