// SPDX-License-Identifier: GPL-3.0-or-later
// The time from a person's action to the pad's sound, for every way to play a pad: a press of the mouse button on
// it (held until the sound is heard), a click (press and release at once), a click held 80 ms as a person's is, its
// key, and a pad controller's note-on. The built program runs on an X server, a sound server and a JACK server of
// this tool's own; presses, clicks and keys go through XTest from this process, the note-on through RtMidi's JACK
// side. Each figure has the time the pad's own sample takes to reach the threshold taken off, so it is the time to
// the sample's first frame.
//   trigger_latency [ROUNDS, default 30] [PERIOD IN FRAMES or default, default 128] [pulse | pipewire |
//                   pipewire-pulse | jack, default pulse] [-- PROGRAM OPTIONS...]
// pulse: the program plays to a PulseAudio server at that period (--output pulse --period N; "default": no period
//   given, so the program's own default and its steps up are measured), read from the null sink's monitor in
//   64-frame fragments, timed on the steady clock when a loud fragment reaches this process; the reference is
//   reference_pad, a bare SDL2 window and output at the same period (128 frames for "default"), pressed and keyed
//   the same way once the panel has ended.
// pipewire: the same on a private PipeWire with WirePlumber and its pulse server, the panel as a node of PipeWire's
//   own graph (--output pipewire --period N), the reference through SDL2's own PipeWire backend at the same quantum;
//   pipewire-pulse: the same, the panel through PipeWire's pulse server (--output pulse --period N).
//   On both the ear is a node of the graph (graph_ear.h): a capture of the null sink's monitor that places each loud
//   frame on the steady clock by the graph's time of the cycle in which the sink took it (the cycle's start, less the
//   delay PipeWire reports, plus the frame's place in the buffer), so a figure ends where the sound enters the sink, to
//   the frame, whenever its buffer reaches this process. A real card adds its own output delay to every program alike.
//   The ear asks the graph for no latency of its own, so that the cycle is the one the panel (or the reference, or the
//   server's own reader) asks for, never one shortened for the ear. Before the panel starts, the ear is checked against
//   a click of this tool's own played into the same graph at the period under test: from the instant the click's first
//   frame was written (about one cycle, the stream's own queue, since what a stream writes in one cycle is taken in the
//   next) and from the ask (the least any stream can take at this quantum, input aside). PAD_LATENCY_EAR=pulse reads
//   the monitor through the pulse server as on PulseAudio (44.1 kHz, 64-frame fragments, timed on arrival) and checks
//   that ear against the same click: the difference is what that ear adds.
// Options after "--" replace the program's output options. PAD_LATENCY_RESTED=N adds N keys, each after 11 s of
// quiet, so that the output has gone to rest and the figure has its wake in it.
// jack: the JACK server runs at that period and the program plays to it, read by a JACK client of this tool
//   connected to the program's ports and timed on JACK's frame clock (the action's jack_frame_time to the loud
//   frame's place in its cycle); the reference is a bare JACK client of this tool that starts a click on a note-on
//   in the cycle that brings it.
// Each way is printed with its median, minimum and maximum, and its median's difference from and ratio to the
// reference's at the same period; then the underruns that the program counted, the bare SDL2 program's callbacks
// late by more than two periods, and any step up of the program's period.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/load/bench_session.h"
#include "bench/load/ear.h"
#include "bench/load/graph_ear.h"
#include "tests/load/panel_places.h"
#include "tests/midi/note_sender.h"

using namespace pad::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double Threshold = HeardThreshold;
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

// This tool's one JACK client, opened once: it hears the program and it is the reference. Two audio inputs,
// connected to the program's outputs: its process thread notes when the first loud frame after arm() is handed to
// the backend (what a cycle that starts at frame time F computes goes out from F plus one period on). And the
// reference: a MIDI input and an audio output that plays a click (half scale, 20 ms) from a note-on's own frame in
// the cycle that brings it, noted as heard at that frame, since no program can sound sooner on this server. The
// action's time is jack_frame_time() of the same client, so both ends are on the server's frame clock; the
// backend's own output latency would add the same to every figure.
class JackSide : public Ear {
public:
    // A loaded machine takes seconds to bring the server up: asked until it answers, for up to half a minute.
    bool open(std::string& why)
    {
        jack_set_error_function([](const char*) {});
        for (int i = 0; i < 300 && !m_client; ++i) {
            std::this_thread::sleep_for(100ms);
            jack_status_t status{};
            m_client = jack_client_open("latency", JackNoStartServer, &status);
        }
        if (!m_client) {
            why = "jackd did not answer";
            return false;
        }
        m_in[0] = jack_port_register(m_client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        m_in[1] = jack_port_register(m_client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        m_midiIn = jack_port_register(m_client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        m_rate = jack_get_sample_rate(m_client);
        m_clickFrames = m_rate / 50;
        if (!m_in[0] || !m_in[1] || !m_midiIn || !m_out ||
            jack_set_process_callback(m_client, &JackSide::process, this) != 0 || jack_activate(m_client) != 0) {
            why = "this tool's JACK ports did not open";
            return false;
        }
        return true;
    }
    ~JackSide() override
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
    void heard(jack_nframes_t at)
    {
        m_lastLoudAt = at;
        std::int64_t none = 0;
        m_heardAt.compare_exchange_strong(none, static_cast<std::int64_t>(at) + 1);
    }

    static int process(jack_nframes_t frames, void* self)
    {
        auto& side = *static_cast<JackSide*>(self);
        const jack_nframes_t start = jack_last_frame_time(side.m_client) + frames;
        // The reference first: a note-on starts the click at its own frame.
        auto* out = static_cast<float*>(jack_port_get_buffer(side.m_out, frames));
        void* midi = jack_port_get_buffer(side.m_midiIn, frames);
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
                side.m_left = side.m_clickFrames;
            out[i] = side.m_left > 0 ? 0.5f : 0.0f;
            if (side.m_left > 0) {
                --side.m_left;
                side.heard(start + i);
            }
        }
        for (jack_port_t* port : side.m_in) {
            const auto* samples = static_cast<const float*>(jack_port_get_buffer(port, frames));
            for (jack_nframes_t i = 0; i < frames; ++i) {
                if (std::fabs(samples[i]) <= Threshold)
                    continue;
                side.heard(start + i);
                break;
            }
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_in[2] = {nullptr, nullptr};
    jack_port_t* m_midiIn = nullptr;
    jack_port_t* m_out = nullptr;
    jack_nframes_t m_rate = 44100;
    jack_nframes_t m_clickFrames = 882;
    jack_nframes_t m_left = 0;  // process thread only
    jack_nframes_t m_sentAt = 0;
    std::atomic<std::int64_t> m_heardAt{1};  // frame time + 1; 0 while armed and nothing heard
    std::atomic<jack_nframes_t> m_lastLoudAt{0};
};

// What the pulse server keeps of each stream that plays to it, as pactl says: the stream's own buffer and the sink's
// latency, per application. The part of press-to-sound that is buffering, read from the server rather than guessed.
void printServerBuffers(const char* when)
{
    FILE* pipe = ::popen("pactl list sink-inputs 2>/dev/null", "r");
    if (!pipe)
        return;
    // Each input's block gives its latencies before its properties, and so its name.
    std::string name;
    long buffer = -1;
    long sink = -1;
    const auto print = [&] {
        if (sink >= 0)
            std::printf("%s, at the server: \"%s\" buffer %.2f ms, sink %.2f ms\n", when, name.c_str(),
                        buffer / 1000.0, sink / 1000.0);
        name.clear();
        buffer = sink = -1;
    };
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char value[256];
        if (std::strncmp(line, "Sink Input #", 12) == 0)
            print();
        else if (std::sscanf(line, " application.name = \"%255[^\"]\"", value) == 1)
            name = value;
        else if (std::sscanf(line, " Buffer Latency: %ld usec", &buffer) == 1 ||
                 std::sscanf(line, " Sink Latency: %ld usec", &sink) == 1)
            continue;
    }
    print();
    ::pclose(pipe);
}

// The ear against a click of this tool's own in the same graph: how long after the click's first frame was written
// the ear says it was heard (one cycle of the stream's own queue, as for every stream, and whatever the ear adds:
// the two ears differ by the latter alone), and from the ask (the least a stream's sound can take at this quantum,
// input aside).
void checkEar(Ear& ear, GraphEar* graph, int latencyFrames, const char* which)
{
    GraphClick click;
    std::string why;
    if (!click.open(latencyFrames, why)) {
        std::printf("ear check: no click of our own (%s)\n", why.c_str());
        return;
    }
    std::this_thread::sleep_for(300ms);
    std::vector<double> constant, floor, due, handled;
    int missed = 0;
    for (int i = 0; i < 30; ++i) {
        ear.waitForSilence(100ms);
        ear.arm();
        ear.sent();
        const auto asked = Clock::now();
        click.play();
        const double heard = ear.heardMs(2000ms);
        const auto giveUp = Clock::now() + 1s;
        while (click.writtenAtNs() == 0 && Clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        if (heard < 0 || click.writtenAtNs() == 0) {
            ++missed;
            continue;
        }
        const double written = std::chrono::duration<double, std::milli>(
                                   Clock::time_point(std::chrono::nanoseconds(click.writtenAtNs())) - asked)
                                   .count();
        constant.push_back(heard - written);
        floor.push_back(heard);
        if (graph) {
            due.push_back((graph->heardAtNs() - click.dueAtNs()) / 1e6);
            handled.push_back((graph->handledAtNs() - graph->heardAtNs()) / 1e6);
        }
        std::this_thread::sleep_for(50ms);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? NAN : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const auto range = [](const std::vector<double>& v) {
        return v.empty() ? std::pair<double, double>{NAN, NAN}
                         : std::pair<double, double>{*std::min_element(v.begin(), v.end()),
                                                     *std::max_element(v.begin(), v.end())};
    };
    std::printf("ear check (%s, %zu clicks, %d missed): the click's first frame written to heard: median %.2f ms "
                "(min %.2f, max %.2f); asked to heard: median %.2f ms (min %.2f, max %.2f)\n",
                which, constant.size(), missed, median(constant), range(constant).first, range(constant).second,
                median(floor), range(floor).first, range(floor).second);
    if (graph)
        std::printf("ear check: heard minus the click's due time by PipeWire's own account: median %.2f ms (min %.2f, "
                    "max %.2f); heard to the ear's callback: median %.2f ms; graph cycles %d-%d frames at %d Hz\n",
                    median(due), range(due).first, range(due).second, median(handled), graph->shortestCycle(),
                    graph->longestCycle(), graph->rate());
}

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
    // "default": the program is given no period, and the reference and the JACK server take 128 frames.
    const bool programDefault = argc > 2 && std::string(argv[2]) == "default";
    const int jackPeriod = argc > 2 && !programDefault ? std::atoi(argv[2]) : 128;
    const std::string stack = argc > 3 ? argv[3] : "pulse";
    const bool onJack = stack == "jack";
    const bool onPipeWire = stack == "pipewire" || stack == "pipewire-pulse";
    // The panel's own output on this stack: PipeWire's graph itself, or a pulse server.
    const QString output = stack == "pipewire" ? "pipewire" : "pulse";
    QStringList programOptions;
    bool optionsGiven = false;
    for (int i = 4; i < argc; ++i) {
        if (i == 4 && std::string(argv[i]) == "--") {
            optionsGiven = true;
            continue;
        }
        if (!optionsGiven)
            break;
        programOptions << QString::fromLocal8Bit(argv[i]);
    }
    if ((stack != "pulse" && !onJack && !onPipeWire) || (argc > 4 && !optionsGiven) || jackPeriod <= 0) {
        std::fprintf(stderr,
                     "usage: trigger_latency [ROUNDS] [PERIOD|default] [pulse|pipewire|pipewire-pulse|jack] "
                     "[-- OPTIONS]\n");
        return 2;
    }
    // The private server follows the stack named here: PipeWire with WirePlumber and its pulse server, or PulseAudio.
    BenchSession session(onPipeWire ? "pipewire" : "pulseaudio");
    if (!session.open())
        return 1;
    XSession& x = session.x();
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
    // Opened before the program, so that the program finds the server up.
    auto jackSide = std::make_unique<JackSide>();
    std::string why;
    if (!jackSide->open(why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }

    // On PipeWire the ear is a node of the graph, opened before the program so that its check meets a quiet graph;
    // PAD_LATENCY_EAR=pulse reads the monitor through the pulse server instead, as on PulseAudio.
    std::unique_ptr<GraphEar> graphEar;
    const char* earChoice = std::getenv("PAD_LATENCY_EAR");
    if (onPipeWire && !(earChoice && std::string(earChoice) == "pulse")) {
        graphEar = std::make_unique<GraphEar>();
        if (!graphEar->open("padsink", 0, why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 1;
        }
        checkEar(*graphEar, graphEar.get(), jackPeriod, "PipeWire's graph");
    }

    QStringList arguments = programOptions;
    if (!optionsGiven && !onJack)
        arguments = programDefault ? QStringList{"--output", output}
                                   : QStringList{"--output", output, "--period", QString::number(jackPeriod)};
    if (!session.startProgram(arguments))
        return 1;
    PanelProgram& program = session.program();
    std::printf("private sound server: %s; %s\n", session.stack().c_str(), loadAverages().c_str());
    auto controller = std::make_unique<NoteSender>("Pad Sampler", "Pad Sampler");
    if (!controller->problem().empty()) {
        std::fprintf(stderr, "no MIDI port: %s\n", controller->problem().c_str());
        return 1;
    }
    Ear* ear = graphEar ? static_cast<Ear*>(graphEar.get()) : jackSide.get();
    std::unique_ptr<NoteSender> referenceController;
    std::unique_ptr<Monitor> monitor;
    if (onJack) {
        if (!jackSide->listenTo("Pad Sampler:out_1", "Pad Sampler:out_2")) {
            std::fprintf(stderr, "the program's outputs could not be connected:\n%s\n",
                         program.standardError().c_str());
            return 1;
        }
        referenceController = std::make_unique<NoteSender>("latency", "midi_in");
        if (!referenceController->problem().empty()) {
            std::fprintf(stderr, "no reference MIDI port: %s\n", referenceController->problem().c_str());
            return 1;
        }
    } else if (!graphEar) {
        monitor = std::make_unique<Monitor>();
        if (!monitor->open()) {
            std::fprintf(stderr, "no monitor\n");
            return 1;
        }
        ear = monitor.get();
        if (onPipeWire)
            checkEar(*ear, nullptr, jackPeriod, "the pulse server's monitor");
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
    if (graphEar)
        graphEar->forgetCycles();
    measure(ways);
    if (graphEar)
        std::printf("graph cycles while the panel was measured: %d-%d frames at %d Hz\n", graphEar->shortestCycle(),
                    graphEar->longestCycle(), graphEar->rate());
    // PAD_LATENCY_RESTED=N: N keys more, each after 11 s of quiet, once the output has gone to rest (after 10 s):
    // the wake from rest, which the rounds above never meet.
    std::vector<Way> rested;
    if (const char* times = std::getenv("PAD_LATENCY_RESTED"); times && std::atoi(times) > 0) {
        rested.push_back({"key 1 from rest", [&] { x.pressKey("1"); }, onset * 1000, {}});
        Way& way = rested.front();
        for (int i = 0; i < std::atoi(times); ++i) {
            ear->waitForSilence(150ms);
            std::this_thread::sleep_for(11s);
            ear->arm();
            ear->sent();
            way.play();
            const double heard = ear->heardMs(2000ms);
            if (heard < 0)
                ++way.figures.missed;
            else
                way.figures.ms.push_back(heard - way.onsetMs);
            std::this_thread::sleep_for(300ms);
            way.play();  // and stopped again
        }
    }
    if (!onJack) {
        // A press first, so that the stream plays rather than rests while the server is asked.
        x.pressKey("1");
        std::this_thread::sleep_for(100ms);
        printServerBuffers("panel");
        x.pressKey("1");
    }
    std::fprintf(stderr, "the panel is measured; now the reference\n");
    session.endProgram();
    const std::string said = program.standardError();

    // The reference at the same period. On JACK a bare client played by a note-on; on the pulse server a bare SDL2
    // window and output, pressed and keyed as the panel was, on the same X server now that the panel has ended.
    std::vector<Way> references;
    QProcess bare;
    if (onJack) {
        references.push_back({"bare JACK client, note-on", [&] { referenceController->send({0x90, 60, 100}); }, 0, {}});
    } else {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x.name());
        environment.insert("PULSE_SERVER", QString::fromStdString("unix:" + session.sound().socketPath()));
        // On PipeWire the reference skips the pulse server: SDL2's own PipeWire backend, at the same quantum.
        environment.insert("SDL_AUDIODRIVER", onPipeWire ? "pipewire" : "pulseaudio");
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
    if (!onJack)
        printServerBuffers("reference");
    std::string referenceSaid;
    if (bare.state() != QProcess::NotRunning) {
        bare.terminate();
        bare.waitForFinished(5000);
        referenceSaid = bare.readAllStandardOutput().toStdString();
    }

    const std::string heardWhere = onJack ? "sound on JACK, read by a JACK client on the frame clock"
                                   : graphEar
                                       ? "sound on the null sink (" + arguments.join(' ').toStdString() +
                                             "), read at its monitor by a node of the graph, timed on the graph's clock"
                                       : "sound on the null sink (" + arguments.join(' ').toStdString() +
                                             "), read at its monitor through the pulse server";
    // PipeWire's graph runs at 48 kHz (tools/pipewire-server.sh), where the program's period is counted.
    const int periodRate = graphEar ? graphEar->rate() : onPipeWire ? 48000 : 44100;
    std::printf("program: %s; %s; period %d frames (%.2f ms at %d Hz); sample reaches the threshold after %.2f ms\n",
                PAD_PROGRAM, heardWhere.c_str(), jackPeriod, jackPeriod * 1000.0 / periodRate, periodRate,
                onset * 1000);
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
    for (const Way& way : rested)
        print(way);
    for (const Way& way : references)
        print(way);
    // What the program counted itself, and each step up of its period, in its own words.
    const Dropouts counted = dropouts(said);
    std::printf("program: %lld underruns, %lld frames waited for decoding\n", counted.underruns, counted.framesWaited);
    // The bare SDL2 program's own count, of callbacks late enough to have let its stream run dry.
    if (!referenceSaid.empty())
        std::printf("%s", referenceSaid.c_str());
    for (std::size_t at = said.find("period raised"); at != std::string::npos; at = said.find("period raised", at + 1))
        std::printf("program: %s\n",
                    said.substr(said.rfind('\n', at) + 1, said.find('\n', at) - said.rfind('\n', at) - 1).c_str());
    std::printf("press minus key: %+.2f ms; click minus key: %+.2f ms; note minus key: %+.2f ms (medians)\n",
                ways[0].figures.median() - ways[3].figures.median(),
                ways[1].figures.median() - ways[3].figures.median(),
                ways[4].figures.median() - ways[3].figures.median());
    // Before their server goes, or libjack complains.
    controller.reset();
    referenceController.reset();
    monitor.reset();
    graphEar.reset();
    jackSide.reset();
    jack.terminate();
    jack.waitForFinished(5000);
    return 0;
}
