// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mix on two output ports of the program's JACK client ("out_1", "out_2"), connected at open to the first two
// physical playback ports. The rate and the period are the server's; the period may change while it plays. The
// ports stay on the client after the device is gone (removing a port waits for the server); they play silence.

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace pad {

class JackClient;
class JackStereoOut;

class JackOutput : public AudioDevice {
public:
    // Not the audio thread; waits for the server. Adds the two ports to `client` (which outlives the device) and
    // connects them; nullptr with `why` when the server refuses the ports. At most one device per client.
    static std::unique_ptr<JackOutput> open(JackClient& client, std::string& why);
    ~JackOutput() override;

    int sampleRate() const override;
    int periodFrames() const override;
    void start(VoiceMixer& mixer) override;
    void stop() override;
    std::string describe() const override;
    bool lost() const override;
    uint32_t outputLatencyFrames() const override;
    // [any] Each cycle, or run of cycles, that the server played without this program (its period is the server's,
    // so the output's policy cannot raise it).
    uint64_t underruns() const override;

private:
    JackOutput(JackClient& client, JackStereoOut& ports);

    JackClient& m_client;
    JackStereoOut& m_ports;
};

}  // namespace pad
