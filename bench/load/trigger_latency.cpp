// The time from a person's action to the pad's sound, for every way to play a pad: a press of the mouse button on
// it (held until the sound is heard), a click (press and release at once), a click held 80 ms as a person's is, its
// key, and a pad controller's note-on. The built program runs on an X server, a sound server and a JACK server of
// this tool's own; presses, clicks and keys go through XTest from this process, the note-on through RtMidi's JACK
// side. Each figure has the time the pad's own sample takes to reach the threshold taken off, so it is the time to
// the sample's first frame.
//   trigger_latency [ROUNDS, default 30] [PERIOD IN FRAMES, default 128] [pulse | jack, default pulse]
// pulse: the program plays to the sound server at that period (--output pulse --period N), read from the null
//   sink's monitor in 64-frame fragments, timed on the steady clock; the reference is reference_pad, a bare SDL2
//   window and output at the same period, pressed and keyed the same way once the panel has ended.
// jack: the JACK server runs at that period and the program plays to it, read by a JACK client of this tool
//   connected to the program's ports and timed on JACK's frame clock (the action's jack_frame_time to the loud
//   frame's place in its cycle); the reference is a bare JACK client of this tool that starts a click on a note-on
//   in the cycle that brings it.
// Each way is printed with its median, minimum and maximum, and its median's difference from and ratio to the
// reference's at the same period.
#include <jack/jack.h>
#include <jack/midiport.h>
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

// What hears the pad: arm() before the action, sent() just before it, then heard() gives the milliseconds from
// sent() to the first loud frame, or a negative time when nothing came within the limit.
class Ear {
public:
    virtual ~Ear() = default;
    virtual void arm() = 0;
    virtual void sent() = 0;
    virtual double heardMs(std::chrono::milliseconds limit) = 0;
    virtual void waitForSilence(std::chrono::milliseconds stretch) = 0;
};

class Monitor : public Ear {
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
    ~Monitor() override
    {
        m_running = false;
        if (m_reader.joinable())
            m_reader.join();
        if (m_stream)
            pa_simple_free(m_stream);
    }
    void arm() override { m_heardAt = 0; }
    void sent() override { m_sent = Clock::now(); }
    // When the first loud fragment after arm() arrived.
    double heardMs(std::chrono::milliseconds limit) override
    {
        const auto end = Clock::now() + limit;
        while (m_heardAt == 0 && Clock::now() < end)
            std::this_thread::sleep_for(100us);
        if (m_heardAt == 0)
            return -1;
        return std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(m_heardAt.load())) - m_sent)
            .count();
    }
    // Waits until nothing was heard for the given stretch.
    void waitForSilence(std::chrono::milliseconds stretch) override
    {
        // Bounded: a stop that was lost leaves a sound that never ends, and the run must go on to its figures.
        const auto giveUp = Clock::now() + 3s;
        while (Clock::now() - Clock::time_point(Clock::duration(m_lastLoudAt.load())) < stretch &&
               Clock::now() < giveUp)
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
    Clock::time_point m_sent;
    std::thread m_reader;
    std::atomic<bool> m_running{true};
    std::atomic<std::int64_t> m_heardAt{1};
    std::atomic<std::int64_t> m_lastLoudAt{0};
};

// A JACK client with two audio inputs: the program's outputs and the reference's are connected to them. Its process
// thread notes when the first loud frame after arm() is handed to the backend: what a cycle that starts at frame
// time F computes goes out from F plus one period on. The action's time is jack_frame_time() of the same client, so
// both ends are on the server's frame clock; the backend's own output latency would add the same to every figure.
class JackEar : public Ear {
public:
    bool open(std::string& why)
    {
        jack_status_t status{};
        m_client = jack_client_open("latency-reader", JackNoStartServer, &status);
        if (!m_client) {
            why = "the reader's JACK client did not open";
            return false;
        }
        m_in[0] = jack_port_register(m_client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        m_in[1] = jack_port_register(m_client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        m_rate = jack_get_sample_rate(m_client);
        if (!m_in[0] || !m_in[1] || jack_set_process_callback(m_client, &JackEar::process, this) != 0 ||
            jack_activate(m_client) != 0) {
            why = "the reader's JACK ports did not open";
            return false;
        }
        return true;
    }
    ~JackEar() override
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }
    bool listenTo(const std::string& left, const std::string& right)
    {
        return jack_connect(m_client, left.c_str(), jack_port_name(m_in[0])) == 0 &&
               jack_connect(m_client, right.c_str(), jack_port_name(m_in[1])) == 0;
    }
    void arm() override { m_heardAt = 0; }
    void sent() override { m_sentAt = jack_frame_time(m_client); }
    double heardMs(std::chrono::milliseconds limit) override
    {
        const auto end = Clock::now() + limit;
        while (m_heardAt == 0 && Clock::now() < end)
            std::this_thread::sleep_for(100us);
        if (m_heardAt == 0)
            return -1;
        // Frame times wrap around at 32 bits: the difference is taken in 32 bits, and one that went backwards
        // (a sound from before the action) is no figure.
        const auto frames = static_cast<jack_nframes_t>(static_cast<jack_nframes_t>(m_heardAt.load() - 1) - m_sentAt);
        if (frames > m_rate * 10)
            return -1;
        return frames * 1000.0 / m_rate;
    }
    void waitForSilence(std::chrono::milliseconds stretch) override
    {
        const auto quiet = static_cast<jack_nframes_t>(stretch.count() * m_rate / 1000);
        const auto giveUp = Clock::now() + 3s;  // as the monitor's
        while (static_cast<jack_nframes_t>(jack_frame_time(m_client) - m_lastLoudAt.load()) < quiet &&
               Clock::now() < giveUp)
            std::this_thread::sleep_for(5ms);
    }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto& ear = *static_cast<JackEar*>(self);
        const jack_nframes_t start = jack_last_frame_time(ear.m_client) + frames;
        for (jack_port_t* port : ear.m_in) {
            const auto* samples = static_cast<const float*>(jack_port_get_buffer(port, frames));
            for (jack_nframes_t i = 0; i < frames; ++i) {
                if (std::fabs(samples[i]) <= Threshold)
                    continue;
                ear.m_lastLoudAt = start + i;
                std::int64_t none = 0;
                ear.m_heardAt.compare_exchange_strong(none, static_cast<std::int64_t>(start + i) + 1);
                break;
            }
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_in[2] = {nullptr, nullptr};
    jack_nframes_t m_rate = 44100;
    jack_nframes_t m_sentAt = 0;
    std::atomic<std::int64_t> m_heardAt{1};  // frame time + 1; 0 while armed and nothing heard
    std::atomic<jack_nframes_t> m_lastLoudAt{0};
};

// The reference: a bare JACK client with a MIDI input and one audio output that plays a click (half scale, 20 ms)
// from a note-on's own frame in the cycle that brings it. No program can sound sooner on this server.
class ReferenceClient {
public:
    bool open(std::string& why)
    {
        jack_status_t status{};
        m_client = jack_client_open("latency-reference", JackNoStartServer, &status);
        if (!m_client) {
            why = "the reference's JACK client did not open";
            return false;
        }
        m_in = jack_port_register(m_client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        m_clickFrames = jack_get_sample_rate(m_client) / 50;
        if (!m_in || !m_out || jack_set_process_callback(m_client, &ReferenceClient::process, this) != 0 ||
            jack_activate(m_client) != 0) {
            why = "the reference's JACK ports did not open";
            return false;
        }
        return true;
    }
    ~ReferenceClient()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }
    std::string output() const { return jack_port_name(m_out); }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto& reference = *static_cast<ReferenceClient*>(self);
        auto* out = static_cast<float*>(jack_port_get_buffer(reference.m_out, frames));
        void* midi = jack_port_get_buffer(reference.m_in, frames);
        jack_nframes_t from = frames;
        for (std::uint32_t i = 0, n = jack_midi_get_event_count(midi); i < n; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, midi, i) == 0 && event.size >= 3 && (event.buffer[0] & 0xF0) == 0x90 &&
                event.buffer[2] > 0) {
                from = std::min(from, event.time);
            }
        }
        for (jack_nframes_t i = 0; i < frames; ++i) {
            if (i == from)
                reference.m_left = reference.m_clickFrames;
            out[i] = reference.m_left > 0 ? 0.5f : 0.0f;
            if (reference.m_left > 0)
                --reference.m_left;
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_in = nullptr;
    jack_port_t* m_out = nullptr;
    jack_nframes_t m_clickFrames = 882;
    jack_nframes_t m_left = 0;  // process thread only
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
    const int jackPeriod = argc > 2 ? std::atoi(argv[2]) : 128;
    const bool onJack = argc > 3 && std::string(argv[3]) == "jack";
    if (argc > 3 && !onJack && std::string(argv[3]) != "pulse") {
        std::fprintf(stderr, "usage: trigger_latency [ROUNDS] [PERIOD] [pulse|jack]\n");
        return 2;
    }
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
    // A loaded machine takes seconds to bring the server up: asked until it answers.
    jack_set_error_function([](const char*) {});
    bool answered = false;
    for (int i = 0; i < 300 && !answered; ++i) {
        std::this_thread::sleep_for(100ms);
        jack_status_t status{};
        if (jack_client_t* probe = jack_client_open("latency-probe", JackNoStartServer, &status)) {
            jack_client_close(probe);
            answered = true;
        }
    }
    if (!answered) {
        std::fprintf(stderr, "jackd did not answer\n");
        return 1;
    }

    XSession x;
    if (!x.ok()) {
        std::fprintf(stderr, "%s\n", x.why().c_str());
        return 1;
    }
    PanelProgram program(x, files.root());
    if (!onJack)
        program.setArguments({"--output", "pulse", "--period", QString::number(jackPeriod)});
    if (!program.start()) {
        std::fprintf(stderr, "the panel did not start:\n%s\n", program.standardError().c_str());
        return 1;
    }
    auto controller = std::make_unique<NoteSender>("Pad Sampler", "Pad Sampler");
    if (!controller->problem().empty()) {
        std::fprintf(stderr, "no MIDI port: %s\n", controller->problem().c_str());
        return 1;
    }
    std::unique_ptr<Ear> ear;
    std::unique_ptr<ReferenceClient> reference;
    std::unique_ptr<NoteSender> referenceController;
    if (onJack) {
        auto jackEar = std::make_unique<JackEar>();
        reference = std::make_unique<ReferenceClient>();
        std::string why;
        if (!jackEar->open(why) || !reference->open(why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 1;
        }
        if (!jackEar->listenTo("Pad Sampler:out_1", "Pad Sampler:out_2") ||
            !jackEar->listenTo(reference->output(), reference->output())) {
            std::fprintf(stderr, "the program's or the reference's outputs could not be connected:\n%s\n",
                         program.standardError().c_str());
            return 1;
        }
        referenceController = std::make_unique<NoteSender>("latency-reference", "midi_in");
        if (!referenceController->problem().empty()) {
            std::fprintf(stderr, "no reference MIDI port: %s\n", referenceController->problem().c_str());
            return 1;
        }
        ear = std::move(jackEar);
    } else {
        auto monitor = std::make_unique<Monitor>();
        if (!monitor->open()) {
            std::fprintf(stderr, "no monitor\n");
            return 1;
        }
        ear = std::move(monitor);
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
        double onsetMs;  // what the sound itself takes to grow loud enough
        Figures figures;
        std::function<void()> after = [] {};  // once the sound is heard (or not): a held button let go
    };
    // Each way is played twice a round, to start the pad and to stop it again.
    const auto measure = [&](std::vector<Way>& ways) {
        for (int round = 0; round < rounds; ++round) {
            for (Way& way : ways) {
                for (int twice = 0; twice < 2; ++twice) {
                    ear->waitForSilence(150ms);
                    ear->arm();
                    ear->sent();
                    way.play();
                    const double heard = ear->heardMs(2000ms);
                    way.after();
                    if (twice == 0) {
                        if (heard < 0)
                            ++way.figures.missed;
                        else
                            way.figures.ms.push_back(heard - way.onsetMs);
                        std::this_thread::sleep_for(200ms);
                    }
                    std::this_thread::sleep_for(100ms);
                }
            }
        }
    };
    const Point pad1 = padButton(1);
    std::vector<Way> ways = {
        {"press", [&] { x.pressButton(pad1); }, onset * 1000, {}, [&] { x.releaseButton(); }},
        {"click", [&] { x.click(pad1); }, onset * 1000, {}},
        // As a person plays: the button held a while before it is let go.
        {"held",
         [&] {
             x.pressButton(pad1);
             std::this_thread::sleep_for(80ms);
             x.releaseButton();
         },
         onset * 1000,
         {}},
        {"key 1", [&] { x.pressKey("1"); }, onset * 1000, {}},
        {"note 48",
         [&] {
             controller->send({0x90, 48, 100});
         },
         onset * 1000,
         {}},
    };
    measure(ways);
    std::fprintf(stderr, "the panel is measured; now the reference\n");
    x.click(centreOf("Command18"));
    program.endsWithin(10000);

    // The reference at the same period. On JACK a bare client played by a note-on; on the pulse server a bare SDL2
    // window and output, pressed and keyed as the panel was, on the same X server now that the panel has ended.
    std::vector<Way> references;
    QProcess bare;
    if (reference) {
        references.push_back({"bare JACK client, note-on", [&] { referenceController->send({0x90, 60, 100}); }, 0, {}});
    } else {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x.name());
        environment.insert("PULSE_SERVER", QString::fromStdString("unix:" + sound.socketPath()));
        environment.insert("SDL_AUDIODRIVER", "pulseaudio");
        bare.setProcessEnvironment(environment);
        bare.start(PAD_REFERENCE_PAD, {QString::number(jackPeriod)});
        if (!bare.waitForStarted() || !bare.waitForReadyRead(10000)) {
            std::fprintf(stderr, "the reference did not start: %s\n", bare.readAllStandardError().constData());
            return 1;
        }
        std::printf("%s", bare.readAllStandardOutput().constData());
        std::this_thread::sleep_for(1s);  // its window maps
        const Point inside{500, 400};
        references.push_back({"bare SDL2, press", [&] { x.pressButton(inside); }, 0, {}, [&] { x.releaseButton(); }});
        references.push_back({"bare SDL2, key", [&] { x.pressKey("1"); }, 0, {}});
    }
    measure(references);
    if (bare.state() != QProcess::NotRunning) {
        bare.terminate();
        bare.waitForFinished(5000);
    }

    std::printf("program: %s; %s; period %d frames (%.1f ms); sample reaches the threshold after %.2f ms\n",
                PAD_PROGRAM,
                onJack ? "sound on JACK, read by a JACK client on the frame clock"
                       : "sound on the pulse sink (--output pulse --period N), read at its monitor",
                jackPeriod, jackPeriod * 1000.0 / 44100, onset * 1000);
    const Way& floor = references.front();
    const auto print = [&](const Way& way) {
        std::printf("%-26s median %6.2f ms (min %6.2f, max %6.2f) over %zu, %d missed; %+.2f ms, %.2f x the "
                    "reference\n",
                    way.name, way.figures.median(), way.figures.min(), way.figures.max(), way.figures.ms.size(),
                    way.figures.missed, way.figures.median() - floor.figures.median(),
                    way.figures.median() / floor.figures.median());
    };
    for (const Way& way : ways)
        print(way);
    for (const Way& way : references)
        print(way);
    std::printf("press minus key: %+.2f ms; click minus key: %+.2f ms; note minus key: %+.2f ms (medians)\n",
                ways[0].figures.median() - ways[3].figures.median(),
                ways[1].figures.median() - ways[3].figures.median(),
                ways[4].figures.median() - ways[3].figures.median());
    // Before their server goes, or libjack complains.
    controller.reset();
    referenceController.reset();
    ear.reset();
    reference.reset();
    jack.terminate();
    jack.waitForFinished(5000);
    return 0;
}
