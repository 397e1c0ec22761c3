// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer functions where no sound server can be reached: PULSE_SERVER points at a socket that does not exist,
// set in main before ALSA reads its configuration, so the PulseAudio plugin is not ALSA's "default". Without a
// sound card "default" is then no device at all; with one it would be that card, so those cases skip.

#include "platform/alsa/alsa_mixer_backend.h"
#include "platform/api/mixer_functions.h"
#include "platform/api/mixer_backend.h"
#include "tests/alsa/mixer_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace pad {
namespace {

constexpr const char* kMissingServer = "unix:/nonexistent/pad-no-sound-server/native";

bool machineHasSoundCard()
{
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

// Runs the master volume's whole sequence; every step must fail, since open already did.
void expectEveryStepFails(const char* backendName)
{
    SCOPED_TRACE(backendName);
    const auto start = std::chrono::steady_clock::now();
    test::MixerSession session;
    EXPECT_NE(session.openResult(), MMSYSERR_NOERROR);
    EXPECT_EQ(session.handle(), 0u);
    EXPECT_NE(session.describeSpeakers(), MMSYSERR_NOERROR);
    EXPECT_NE(session.describeVolume(), MMSYSERR_NOERROR);
    EXPECT_NE(session.set({32768}), MMSYSERR_NOERROR);
    EXPECT_NE(session.close(), MMSYSERR_NOERROR);
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Reported, not asserted: the ctest timeout is the guard against a hang.
    std::cout << backendName << ": the failing sequence took " << ms << " ms\n";
}

TEST(AlsaMixerNoServer, ThePulseDeviceFailsAtOnce)
{
    ASSERT_STREQ(std::getenv("PULSE_SERVER"), kMissingServer);
    const auto previous = setMixerBackend(std::make_shared<AlsaMixerBackend>("pulse"));
    expectEveryStepFails("pulse");
    setMixerBackend(previous);
}

TEST(AlsaMixerNoServer, TheDefaultMixerFailsAtOnce)
{
    ASSERT_STREQ(std::getenv("PULSE_SERVER"), kMissingServer);
    if (machineHasSoundCard())
        GTEST_SKIP() << "with a sound card, ALSA's default is that card";
    const auto previous = setMixerBackend(makeAlsaMixerBackend());
    expectEveryStepFails("default");
    setMixerBackend(previous);
}

}  // namespace
}  // namespace pad

int main(int argc, char** argv)
{
    setenv("PULSE_SERVER", pad::kMissingServer, 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
