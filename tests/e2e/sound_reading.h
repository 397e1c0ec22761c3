// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a person hears and keeps: the sink's monitor recorded through parec while the test acts, the facts of a
// sample file (its length and loudness), and a WAV file read back from disk.

#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace pad::test {

// Records the default source (the null sink's monitor) as 16-bit stereo at 44.1 kHz into a file of its own, from
// construction until stop(). start() returns once the server lists the recording stream, so that nothing played
// after it is missed.
class MonitorCapture {
public:
    MonitorCapture();
    ~MonitorCapture();
    bool start();
    // Ends the recording; what it heard, as interleaved stereo floats.
    std::vector<float> stop();

private:
    QTemporaryDir m_folder;
    QString m_streamName;
    QProcess m_parec;
};

// Records the monitor for the given time (a measurement window, not a wait for a state).
std::vector<float> listen(double seconds);

// Frames of the monitor's recording (44.1 kHz) in the given time.
inline long frames(double seconds)
{
    return static_cast<long>(seconds * 44100);
}

// Whether frames [from, to) cross zero at the tone's rate, within 1 %, in at least six of their eighths: a steady
// tone, not a drum. Two eighths may go wrong where a starved output on a loaded machine leaves a gap.
bool steadyTone(const std::vector<float>& stereo, double hz, long from, long to);

// The louder channel's peak, and each channel's RMS, over frames [from, to) of interleaved stereo.
double loudest(const std::vector<float>& stereo, long from = 0, long to = -1);
double channelRms(const std::vector<float>& stereo, int channel, long from = 0, long to = -1);
long frameCount(const std::vector<float>& stereo);

struct SampleFacts {
    int rate = 0;
    int channels = 0;
    int format = 0;  // libsndfile's format word
    double seconds = 0;
    double peak = 0;
    // When the sample first reaches half its peak (MP3 files begin with the coder's delay).
    double halfPeakAt = 0;
    std::vector<float> stereo;  // the decoded frames as stereo (a mono file on both channels)
};

// Decodes the whole file (an MP3's header gives only an estimate of its length); seconds 0 when it cannot be read.
SampleFacts readSample(const std::string& path);

}  // namespace pad::test
