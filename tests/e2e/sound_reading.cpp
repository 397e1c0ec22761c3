// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/sound_reading.h"

#include <QCoreApplication>
#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "tests/audio/sound_files.h"
#include "tests/e2e/desktop_session.h"

namespace pad::test {

namespace {

// A negative end, or one past the sound, means the end of the sound. Positions here count frames,
// not single samples.
long resolveEnd(const std::vector<float>& stereo, long to)
{
    const long frames = frameCount(stereo);
    return to < 0 || to > frames ? frames : to;
}

// The name is matched with its quotes, so a stream ending in "-1" is not taken for one ending in
// "-12".
bool serverListsStream(const QString& name)
{
    QProcess pactl;
    pactl.start("pactl", {"list", "source-outputs"});
    if (!pactl.waitForFinished(10000))
        return false;
    return pactl.readAllStandardOutput().contains(("\"" + name + "\"").toUtf8());
}

}  // namespace

MonitorCapture::MonitorCapture()
{
    // The process id keeps apart test programs running at once, the serial the captures within one
    // program.
    static std::atomic<int> serial{0};
    m_streamName = QString("e2e-listener-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
}

MonitorCapture::~MonitorCapture()
{
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }
}

bool MonitorCapture::start()
{
    // To a file, which nobody has to drain while the test clicks.
    m_parec.setStandardOutputFile(m_folder.filePath("monitor.raw"));
    m_parec.start("parec", {"--latency-msec=10", "--format=s16le", "--rate=44100", "--channels=2", "--raw",
                            "--stream-name=" + m_streamName});
    if (!m_parec.waitForStarted(10000))
        return false;
    // A started parec is not yet recording. Waiting until the server lists its stream keeps the
    // first sounds after start() from being missed.
    return pollUntil([&] { return serverListsStream(m_streamName); }, 10000, 20);
}

std::vector<float> MonitorCapture::stop()
{
    if (m_parec.state() != QProcess::NotRunning) {
        // A polite end first, so parec can finish its file; it is killed only if it still runs
        // after five seconds.
        m_parec.terminate();
        if (!m_parec.waitForFinished(5000)) {
            m_parec.kill();
            m_parec.waitForFinished(5000);
        }
    }
    QFile raw(m_folder.filePath("monitor.raw"));
    std::vector<float> out;
    if (!raw.open(QIODevice::ReadOnly))
        return out;
    const QByteArray bytes = raw.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    // Whole stereo frames only: 10 bytes are 5 samples, of which 4 are kept, so left and right
    // stay paired.
    const std::size_t count = static_cast<std::size_t>(bytes.size()) / sizeof(qint16) / 2 * 2;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(static_cast<float>(samples[i]) / 32768.0f);
    return out;
}

// Blocks for the whole span. Empty if the capture could not start.
std::vector<float> listen(double seconds)
{
    MonitorCapture capture;
    if (!capture.start())
        return {};
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return capture.stop();
}

// Cuts the range into eight equal parts and wants six within 1 % of the pitch, so a brief
// disturbance is forgiven: 0 to 44100 gives parts of 5512 frames, and 1000 Hz allows 990 to 1010.
// Unlike in the functions below, a negative end is not resolved: it leaves no parts and gives
// false.
bool steadyTone(const std::vector<float>& stereo, double hz, long from, long to)
{
    const long part = (to - from) / 8;
    int steady = 0;
    for (long start = from; part > 0 && start + part <= to; start += part)
        steady += std::fabs(zeroCrossingHz(stereo, 0, start, start + part, 44100) / hz - 1.0) <= 0.01;
    return steady >= 6;
}

long frameCount(const std::vector<float>& stereo)
{
    return static_cast<long>(stereo.size() / 2);
}

double loudest(const std::vector<float>& stereo, long from, long to)
{
    double peak = 0;
    // Frame bounds are doubled to sample indexes, so both channels count. An empty range gives 0.
    for (long i = std::max(from, 0L) * 2; i < resolveEnd(stereo, to) * 2; ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(stereo[static_cast<std::size_t>(i)])));
    return peak;
}

double channelRms(const std::vector<float>& stereo, int channel, long from, long to)
{
    const long end = resolveEnd(stereo, to);
    double sum = 0;
    long n = 0;
    for (long i = std::max(from, 0L); i < end; ++i, ++n) {
        const double v = stereo[static_cast<std::size_t>(i * 2 + channel)];
        sum += v * v;
    }
    // An empty range reads as silence instead of dividing by zero.
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// A file that cannot be opened gives the facts as they are by default.
SampleFacts readSample(const std::string& path)
{
    SampleFacts facts;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return facts;
    facts.rate = info.samplerate;
    facts.channels = info.channels;
    facts.format = info.format;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    // The result is stereo whatever the file holds: a mono channel is written twice, and channels
    // after the second are dropped.
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;)
        for (sf_count_t f = 0; f < got; ++f)
            for (int c = 0; c < 2; ++c)
                facts.stereo.push_back(
                    block[static_cast<std::size_t>(f * info.channels + std::min(c, info.channels - 1))]);
    sf_close(file);
    const long frames = frameCount(facts.stereo);
    facts.seconds = info.samplerate ? static_cast<double>(frames) / info.samplerate : 0;
    facts.peak = loudest(facts.stereo);
    // The first frame where either channel reaches half the peak. In a silent file the peak is 0,
    // so frame 0 matches.
    for (long f = 0; f < frames; ++f)
        if (std::max(std::fabs(facts.stereo[static_cast<std::size_t>(f * 2)]),
                     std::fabs(facts.stereo[static_cast<std::size_t>(f * 2 + 1)])) >= facts.peak / 2) {
            facts.halfPeakAt = static_cast<double>(f) / info.samplerate;
            break;
        }
    return facts;
}

}  // namespace pad::test
