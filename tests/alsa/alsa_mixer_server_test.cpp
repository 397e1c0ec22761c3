// SPDX-License-Identifier: GPL-3.0-or-later
// The ALSA backend through the mixer functions against the sound server of the test environment (a PulseAudio
// null sink as default sink; ALSA's "default" is its plugin). Each case first moves the sink elsewhere with pactl,
// so that a write that does nothing cannot pass, and the sink's volume is put back afterwards.

#include "platform/alsa/alsa_mixer_backend.h"
#include "platform/api/mixer_functions.h"
#include "platform/api/mixer_backend.h"
#include "tests/alsa/mixer_session.h"
#include "tests/alsa/sink_volume.h"

#include <gtest/gtest.h>

#include <string>

namespace pad {
namespace {

// The cases write values that read back as 100, 50 or 0 percent, so a reading of 37 afterwards can
// only mean that nothing was written.
constexpr long kElsewhere = 24248;  // 37 %

// Swaps in the ALSA backend for one case and keeps two things to put back: the raw volume of every
// channel and the backend that was set before. The length of m_before also serves as the sink's
// channel count throughout.
class AlsaMixerServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto before = test::readDefaultSinkVolume();
        // A fatal failure here skips the case's body, but GoogleTest still runs TearDown, which
        // therefore has to cope with an empty m_before.
        ASSERT_TRUE(before.has_value()) << "no sound server: source tools/sound-server.sh start";
        m_before = before->raw;
        ASSERT_TRUE(test::setDefaultSinkVolume(std::vector<long>(m_before.size(), kElsewhere)));
        m_previous = setMixerBackend(makeAlsaMixerBackend());  // the program's backend: ALSA
    }
    void TearDown() override
    {
        setMixerBackend(m_previous);
        // Empty means that SetUp could not read the sink, so there is no volume to put back.
        if (!m_before.empty())
            test::setDefaultSinkVolume(m_before);
    }

    // An unreadable sink gives an empty list, which never equals all(n) for a sink with channels,
    // so the comparison fails instead of reading a missing value.
    static std::vector<int> percents()
    {
        const auto now = test::readDefaultSinkVolume();
        return now ? now->percent : std::vector<int>{};
    }
    // The reading expected when the channels agree: on a stereo sink, all(50) is {50, 50}.
    std::vector<int> all(int percent) const { return std::vector<int>(m_before.size(), percent); }

    std::vector<long> m_before;
    std::shared_ptr<MixerBackend> m_previous;
};

TEST_F(AlsaMixerServer, TheSpeakersLineIsTheMasterElementWithAVolumeOf0To65535)
{
    test::MixerSession session;
    ASSERT_EQ(session.openResult(), MMSYSERR_NOERROR);
    ASSERT_EQ(session.describeSpeakers(), MMSYSERR_NOERROR);
    EXPECT_STREQ(session.line().szName, "Master");
    EXPECT_EQ(session.line().cControls, 1u);
    // The channel count comes from two independent routes: the mixer line and the reading taken in
    // SetUp.
    EXPECT_EQ(session.line().cChannels, m_before.size());
    ASSERT_EQ(session.describeVolume(), MMSYSERR_NOERROR);
    EXPECT_EQ(session.control().dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);
    EXPECT_EQ(session.control().lMinimum, 0);
    EXPECT_EQ(session.control().lMaximum, 65535);
}

TEST_F(AlsaMixerServer, TheMaximumTheMiddleAndZeroReadBackAsTheSinksVolume)
{
    struct Case {
        DWORD value;
        int percent;
    };
    // The control's scale ends at 65535, so the middle is 32768 / 65535, about 50.001 %, which
    // reads back as 50.
    for (const Case c : {Case{65535, 100}, Case{32768, 50}, Case{0, 0}}) {
        SCOPED_TRACE(c.value);
        // SetUp moved the sink for the first value only; moving it again keeps a later case from
        // passing on what the one before it left behind.
        ASSERT_TRUE(test::setDefaultSinkVolume(std::vector<long>(m_before.size(), kElsewhere)));
        {
            // The block ends the session before the sink is read, so the volume must have arrived
            // and must outlast the closed mixer.
            test::MixerSession session;
            ASSERT_EQ(session.openResult(), MMSYSERR_NOERROR);
            ASSERT_EQ(session.describeSpeakers(), MMSYSERR_NOERROR);
            ASSERT_EQ(session.describeVolume(), MMSYSERR_NOERROR);
            // One value stands for the whole line: every channel is expected to follow it.
            ASSERT_EQ(session.set({c.value}), MMSYSERR_NOERROR);
            EXPECT_EQ(session.close(), MMSYSERR_NOERROR);
        }
        EXPECT_EQ(percents(), all(c.percent));
    }
}

TEST_F(AlsaMixerServer, OneValuePerChannelSetsEachChannel)
{
    test::MixerSession session;
    ASSERT_EQ(session.describeSpeakers(), MMSYSERR_NOERROR);
    ASSERT_EQ(session.describeVolume(), MMSYSERR_NOERROR);
    ASSERT_EQ(session.line().cChannels, 2u) << "the null sink is stereo";
    // Opposite ends per channel show up both a swapped order and one value spread over both
    // channels.
    ASSERT_EQ(session.set({65535, 0}), MMSYSERR_NOERROR);
    EXPECT_EQ(percents(), (std::vector<int>{100, 0}));
}

TEST_F(AlsaMixerServer, RefusedSetsFailAndLeaveTheSinkAlone)
{
    test::MixerSession session;
    ASSERT_EQ(session.describeSpeakers(), MMSYSERR_NOERROR);
    ASSERT_EQ(session.describeVolume(), MMSYSERR_NOERROR);
    // Exactly one more than the largest value allowed. It has to be refused, not clamped to 100 %,
    // and the reading at the end would reveal a clamp.
    EXPECT_EQ(session.set({65536}), MIXERR_INVALVALUE) << "above lMaximum";
    EXPECT_EQ(session.setControl(session.control().dwControlID + 1, {0}), MIXERR_INVALCONTROL);
    EXPECT_EQ(session.set({0, 0, 0}), MMSYSERR_INVALPARAM) << "three channels on a stereo line";
    EXPECT_EQ(percents(), all(37));
}

TEST_F(AlsaMixerServer, MissingDevicesAndElementsFail)
{
    {
        HMIXER mixer = 0;
        // Number 1 is refused although device 0 opens in the other cases.
        EXPECT_EQ(mixerOpen(&mixer, 1, 0, 0, 0), MMSYSERR_BADDEVICEID);
        EXPECT_EQ(mixer, 0u);
    }
    // The returned backend is dropped on purpose: m_previous still holds the one from before
    // SetUp, and TearDown restores that one however often a case swaps.
    setMixerBackend(std::make_shared<AlsaMixerBackend>("pad_no_such_device"));
    {
        test::MixerSession session;
        EXPECT_NE(session.openResult(), MMSYSERR_NOERROR);
        EXPECT_EQ(session.handle(), 0u);
    }
    // The second argument lists the element names to look for. Neither is on this device, so
    // opening works and the failure moves on to the line queries.
    setMixerBackend(std::make_shared<AlsaMixerBackend>("default", std::vector<std::string>{"Speaker", "PCM"}));
    {
        test::MixerSession session;
        ASSERT_EQ(session.openResult(), MMSYSERR_NOERROR) << "the mixer is there, the element is not";
        EXPECT_EQ(session.describeSpeakers(), MIXERR_INVALLINE);
        EXPECT_EQ(session.describeVolume(), MIXERR_INVALLINE);
        // No line was described, so there is no control to name, and even the value 0 must not
        // reach the sink.
        EXPECT_EQ(session.setControl(1, {0}), MIXERR_INVALCONTROL);
    }
    EXPECT_EQ(percents(), all(37));
}

TEST_F(AlsaMixerServer, AnElementWithoutPlaybackVolumeIsPassedOver)
{
    // The plugin's "Capture" element has a capture volume only, so "Master" after it is the line.
    setMixerBackend(std::make_shared<AlsaMixerBackend>("default", std::vector<std::string>{"Capture", "Master"}));
    test::MixerSession session;
    // Taking the first name merely because it exists would give "Capture" here.
    ASSERT_EQ(session.describeSpeakers(), MMSYSERR_NOERROR);
    EXPECT_STREQ(session.line().szName, "Master");
}

}  // namespace
}  // namespace pad
