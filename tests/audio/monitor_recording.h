// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What reaches the default sink, read back from its monitor (the default source) through parec.

#include <cstdio>
#include <string>
#include <vector>

namespace pad::test {

// Reads the default source (the sink's monitor) as 16-bit stereo through parec, in the background; at 44.1 kHz
// unless told another rate (the sink's own, so that nothing converts between the sink and the test).
class MonitorRecording {
public:
    explicit MonitorRecording(double seconds, int rate = 44100)
    {
        const std::string command = "timeout " + std::to_string(seconds) +
                                    " parec --latency-msec=10 --format=s16le --rate=" + std::to_string(rate) +
                                    " --channels=2 --raw";
        m_pipe = ::popen(command.c_str(), "r");
    }
    ~MonitorRecording()
    {
        if (m_pipe)
            ::pclose(m_pipe);
    }
    // Blocks until the recording ends; samples as floats, interleaved stereo.
    std::vector<float> collect()
    {
        std::vector<float> out;
        short frame[512];
        std::size_t got = 0;
        while (m_pipe && (got = std::fread(frame, sizeof(short), 512, m_pipe)) > 0)
            for (std::size_t i = 0; i < got; ++i)
                out.push_back(static_cast<float>(frame[i]) / 32768.0f);
        if (out.size() % 2)
            out.pop_back();
        return out;
    }

private:
    FILE* m_pipe = nullptr;
};

}  // namespace pad::test
