// The time from a person's action to the pad's sound at the sound server, for the ways to play a pad: a click on
// it (press and release at once, and the button held 80 ms), its key, and a pad controller's note-on. The built program runs on an X server, a sound server and a
// JACK server of this tool's own; clicks and keys go through XTest from this process, the note-on through RtMidi's
// JACK side, and the sound is read from the null sink's monitor in 64-frame fragments. Each figure has the time the
// pad's own sample takes to reach the threshold taken off, so it is the time to the sample's first frame.
//   trigger_latency [ROUNDS, default 30] [JACK PERIOD IN FRAMES, default 256]
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/audio/sound_files.h"
#include "tests/load/panel_places.h"
#include "tests/load/panel_program.h"
#include "tests/load/private_sound_server.h"
#include "tests/load/x_session.h"
#include "tests/midi/note_sender.h"

using namespace pad::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A sample frame counts as heard above this (of full scale), on either channel.
constexpr double Threshold = 0.02;
// Volume 50, the start volume of every pad: a gain of a quarter.
constexpr double StartGain = 0.25;

// Seconds from the sample's first frame to its first frame above the threshold at the start volume.
double secondsToThreshold(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return -1;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    long frame = 0;
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;) {
        for (sf_count_t i = 0; i < got * info.channels; ++i) {
            if (std::fabs(block[static_cast<std::size_t>(i)]) * StartGain > Threshold) {
                sf_close(file);
                return static_cast<double>(frame + i / info.channels) / info.samplerate;
            }
        }
        frame += static_cast<long>(got);
    }
    sf_close(file);
    return -1;
}

class Monitor {
public:
    bool open()
    {
        pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = 64 * 4;
        int error = 0;
        m_stream = pa_simple_new(nullptr, "trigger latency", PA_STREAM_RECORD, nullptr, "monitor", &spec, nullptr,
                                 &attr, &error);
        if (!m_stream)
            return false;
        m_reader = std::thread([this] { read(); });
        return true;
    }
    ~Monitor()
    {
        m_running = false;
        if (m_reader.joinable())
            m_reader.join();
        if (m_stream)
            pa_simple_free(m_stream);
    }
    void arm() { m_heardAt = 0; }
    // When the first loud fragment after arm() arrived; nothing within the limit gives a zero time.
    Clock::time_point heard(std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;
        while (m_heardAt == 0 && Clock::now() < end)
            std::this_thread::sleep_for(100us);
        return Clock::time_point(Clock::duration(m_heardAt.load()));
    }
    // Waits until nothing was heard for the given stretch.
    void waitForSilence(std::chrono::milliseconds stretch)
    {
        while (Clock::now() - Clock::time_point(Clock::duration(m_lastLoudAt.load())) < stretch)
            std::this_thread::sleep_for(5ms);
    }

private:
    void read()
    {
        std::vector<int16_t> fragment(64 * 2);
        int error = 0;
        while (m_running) {
            if (pa_simple_read(m_stream, fragment.data(), fragment.size() * sizeof(int16_t), &error) < 0)
                return;
            const auto now = Clock::now().time_since_epoch().count();
            const bool loud = std::any_of(fragment.begin(), fragment.end(),
                                          [](int16_t v) { return std::abs(v) > Threshold * 32768; });
            if (loud) {
                m_lastLoudAt = now;
                std::int64_t none = 0;
                m_heardAt.compare_exchange_strong(none, now);
            }
        }
    }

    pa_simple* m_stream = nullptr;
    std::thread m_reader;
    std::atomic<bool> m_running{true};
    std::atomic<std::int64_t> m_heardAt{1};
    std::atomic<std::int64_t> m_lastLoudAt{0};
};

struct Figures {
    std::vector<double> ms;
    int missed = 0;
    double median() const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.empty() ? NAN : s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
    double min() const { return ms.empty() ? NAN : *std::min_element(ms.begin(), ms.end()); }
    double max() const { return ms.empty() ? NAN : *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int jackPeriod = argc > 2 ? std::atoi(argv[2]) : 256;
    TempFolder files;
    PrivateSoundServer sound(files.path("sound"));
    if (!sound.start()) {
        std::fprintf(stderr, "the sound server did not start\n");
        return 1;
    }
    // A JACK server of our own, with the dummy backend at the period asked for: MIDI moves once a period.
    const QString jackName = QString("pad-latency-%1").arg(::getpid());
    QProcess jack;
    jack.start("jackd", {"--no-realtime", "--silent", "--name", jackName, "-d", "dummy", "-r", "44100", "-p",
                         QString::number(jackPeriod)});
    if (!jack.waitForStarted()) {
        std::fprintf(stderr, "jackd did not start\n");
        return 1;
    }
    ::setenv("JACK_DEFAULT_SERVER", jackName.toLocal8Bit().constData(), 1);
    std::this_thread::sleep_for(1s);

    XSession x;
    if (!x.ok()) {
        std::fprintf(stderr, "%s\n", x.why().c_str());
        return 1;
    }
    PanelProgram program(x, files.root());
    if (!program.start()) {
        std::fprintf(stderr, "the panel did not start:\n%s\n", program.standardError().c_str());
        return 1;
    }
    auto controller = std::make_unique<NoteSender>("Pad Sampler", "Pad Sampler");
    if (!controller->problem().empty()) {
        std::fprintf(stderr, "no MIDI port: %s\n", controller->problem().c_str());
        return 1;
    }
    Monitor monitor;
    if (!monitor.open()) {
        std::fprintf(stderr, "no monitor\n");
        return 1;
    }
    const std::string sample = std::string(PAD_SHARE_FOLDER) + "/S1.mp3";
    const double onset = secondsToThreshold(sample);
    if (onset < 0) {
        std::fprintf(stderr, "cannot read %s\n", sample.c_str());
        return 1;
    }
    std::this_thread::sleep_for(3s);  // start-up settles

    struct Way {
        const char* name;
        std::function<void()> play;
        Figures figures;
    };
    Way ways[] = {
        {"click", [&] { x.click(padButton(1)); }, {}},
        // As a person plays: the button held a while before it is let go.
        {"held", [&] {
             x.pressButton(padButton(1));
             std::this_thread::sleep_for(80ms);
             x.releaseButton();
         }, {}},
        {"key 1", [&] { x.pressKey("1"); }, {}},
        {"note 48", [&] { controller->send({0x90, 48, 100}); }, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Way& way : ways) {
            monitor.waitForSilence(150ms);
            monitor.arm();
            const auto sent = Clock::now();
            way.play();
            const auto heard = monitor.heard(2000ms);
            if (heard.time_since_epoch().count() == 0)
                ++way.figures.missed;
            else
                way.figures.ms.push_back(std::chrono::duration<double, std::milli>(heard - sent).count() -
                                         onset * 1000.0);
            std::this_thread::sleep_for(200ms);
            way.play();  // stops the pad
            std::this_thread::sleep_for(100ms);
        }
    }
    std::printf("program: %s; JACK period %d frames (%.1f ms); sample reaches the threshold after %.2f ms\n",
                PAD_PROGRAM, jackPeriod, jackPeriod * 1000.0 / 44100, onset * 1000);
    for (const Way& way : ways)
        std::printf("%-8s to sound at the server: median %.2f ms (min %.2f, max %.2f) over %zu, %d missed\n", way.name,
                    way.figures.median(), way.figures.min(), way.figures.max(), way.figures.ms.size(),
                    way.figures.missed);
    std::printf("key minus click: %+.2f ms; held minus click: %+.2f ms; note minus click: %+.2f ms (medians)\n",
                ways[2].figures.median() - ways[0].figures.median(),
                ways[1].figures.median() - ways[0].figures.median(),
                ways[3].figures.median() - ways[0].figures.median());
    x.click(centreOf("Command18"));
    program.endsWithin(10000);
    controller.reset();  // before its server goes, or libjack complains
    jack.terminate();
    jack.waitForFinished(5000);
    return 0;
}
