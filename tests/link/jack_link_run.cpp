// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/link/jack_link_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/api/play_timing.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/sample_loader.h"
#include "platform/audio/voice_mixer.h"
#include "platform/jack/jack_client.h"
#include "platform/jack/jack_output.h"

namespace pad::test {

namespace {
using Clock = std::chrono::steady_clock;
// The click is this many frames at half scale and the rest of the bar is silent, so the peer can
// tell one pass's onset from the next.
constexpr int ClickFrames = 64;

// Sleeps in the panel's cycle when asked, once: what a cycle does on a machine too busy to give the panel its time.
// One runs before the output (a part that reads input runs first), one after it. A sleep on the process thread is
// wrong in the program, and the point here.
class CycleHold : public JackClient::Part {
public:
    explicit CycleHold(bool first) : m_first(first) {}
    std::atomic<int64_t> micros{0};
    bool readsInput() const override { return m_first; }
    void process(std::uint32_t) noexcept override
    {
        // The request is cleared only after the sleep, so holdOneCycle(), which waits for zero,
        // returns once the delay has really happened, and the next cycle runs at its normal pace.
        if (const int64_t hold = micros.load(); hold > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(hold));
            micros.store(0);
        }
    }

private:
    bool m_first;
};
}  // namespace

// Each step needs the one before it. The first that fails leaves its reason in m_problem and
// returns, so m_engine and m_timing may still be null afterwards; the getters below allow for
// that.
JackLinkRun::JackLinkRun(const TempFolder& files, double tempo) : m_peer(JACK_LINK_PEER, tempo)
{
    if (!m_peer.running()) {
        m_problem = "the peer did not start";
        return;
    }
    if (!waitForLine("joined", 10.0)) {
        m_problem = "the peer did not join a session on JACK";
        return;
    }
    // Of two sessions that meet, the one begun more than half a second earlier is kept: the peer's.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    std::string why;
    m_client = JackClient::open("panel-" + std::to_string(::getpid()), why);
    std::unique_ptr<JackOutput> output = m_client ? JackOutput::open(*m_client, why) : nullptr;
    if (!output) {
        m_problem = "the panel's JACK output did not open: " + why;
        return;
    }
    const int rate = output->sampleRate();
    auto before = std::make_unique<CycleHold>(true);
    auto after = std::make_unique<CycleHold>(false);
    // The addresses are taken before the parts are moved into the client, as before and after are
    // empty from then on. They point inside the parts and hold only as long as those live.
    m_holdBefore = &before->micros;
    m_holdAfter = &after->micros;
    if (!m_client->add(std::move(before)) || !m_client->add(std::move(after))) {
        m_problem = "the panel's JACK client had no room for the cycle holds";
        return;
    }
    m_engine = std::make_unique<AudioEngine>(std::move(output), 2);
    m_timing = std::make_unique<PlayTiming>(*m_engine);
    m_timing->setTempo(tempo);
    m_timing->setQuantise(Quantise::Bar);
    m_timing->setLinkJoined(true);
    const auto joinBy = Clock::now() + std::chrono::seconds(10);
    while (m_timing->linkPeers() < 1 && Clock::now() < joinBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (m_timing->linkPeers() < 1) {
        m_problem = "the panel found no peer in the session";
        return;
    }
    // The audio side hears of the session a moment after the application side.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string listen = "listen " + m_client->name() + ":out_1\n";
    m_peer.say(listen);

    const std::string loop = files.path("click bar.wav");
    // One pass of the loop is one bar, so its click comes back on every bar: at 120 BPM and 48000
    // Hz, 4 * 60 * 48000 / 120 = 96000 frames. Other tempos round to the nearest frame.
    const long bar = std::lround(4 * 60.0 * rate / tempo);
    writeSound(loop, rate, 2, bar, [](long frame, int) { return frame < ClickFrames ? 0.5f : 0.0f; });
    m_engine->setGains(0, 1.0f, 1.0f);
    StartTerms terms{true, 1.0f};
    // Asked for only now, with the session joined and Bar set, so that the start is counted on the
    // beats shared with the peer.
    terms.atBeat = m_timing->nextBoundary();
    terms.quantum = m_timing->quantum();
    m_engine->start(0, loop, terms);
}

JackLinkRun::~JackLinkRun()
{
    // The timing refers to the engine, so it goes first. The engine goes next, while the client
    // its output was opened on is still there.
    m_timing.reset();
    m_engine.reset();
}

// The peer's text may arrive cut anywhere, so only lines that have their newline are taken and the
// rest waits in m_pending for the next call. Lines with none of the three prefixes are dropped.
void JackLinkRun::readPeer()
{
    m_pending += m_peer.take();
    std::size_t end = 0;
    while ((end = m_pending.find('\n')) != std::string::npos) {
        const std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        // Reads the number after a prefix of the given length: "bar 96000" from 4 gives 96000.
        const auto number = [&line](std::size_t from) { return std::atoll(line.c_str() + from); };
        if (line.rfind("bar ", 0) == 0)
            m_bars.push_back(number(4));
        else if (line.rfind("heard ", 0) == 0)
            m_heard.push_back(number(6));
        else if (line.rfind("latency ", 0) == 0)
            m_peerLatency = static_cast<uint32_t>(number(8));
    }
}

bool JackLinkRun::waitForLine(const std::string& start, double seconds)
{
    const auto by = Clock::now() + std::chrono::duration<double>(seconds);
    std::string seen;
    while (Clock::now() < by) {
        m_pending += m_peer.take();
        // The newline must be there too, so a line half arrived does not count. readPeer() is left
        // until the match, since it would consume the awaited line unseen.
        if (m_pending.find(start + "\n") != std::string::npos) {
            readPeer();
            return true;
        }
        if (m_peer.ended())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Lets the loop run while gathering the peer's lines about every 100 ms. If the peer stops early,
// what it had reported so far is kept.
bool JackLinkRun::play(double seconds)
{
    const auto by = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < by) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        readPeer();
        if (!m_peer.running()) {
            m_problem = "the peer went away";
            return false;
        }
    }
    readPeer();
    return true;
}

// Needs a constructor that got as far as adding the holds. It blocks until a cycle has slept, or
// for 5 seconds at most; after that the request still stands and a later cycle may take it.
void JackLinkRun::holdOneCycle(std::chrono::microseconds howLong, Hold where)
{
    std::atomic<int64_t>& hold = where == Hold::BeforeTheMix ? *m_holdBefore : *m_holdAfter;
    hold.store(howLong.count());
    const auto by = Clock::now() + std::chrono::seconds(5);
    while (hold.load() != 0 && Clock::now() < by)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

uint64_t JackLinkRun::skippedFrames() const
{
    return m_engine ? m_engine->voiceMixer().skippedFrames() : 0;
}

uint64_t JackLinkRun::underruns() const
{
    return m_engine ? m_engine->device().underruns() : 0;
}

// Gives, for each onset but the first, its distance in frames from the nearest bar of the peer,
// positive when the panel is late. Both sides are moved by their own playback latency to the frame
// they are heard on: an onset at 96000 with a panel latency of 1024 is heard at 97024, a bar at
// 96500 with a peer latency of 512 at 97012, so the offset is 12.
JackLinkRun::Offsets JackLinkRun::offsets() const
{
    Offsets result;
    // The search below starts from the first bar, so there has to be one.
    if (m_bars.empty())
        return result;
    const long long panel = panelLatency();
    for (std::size_t i = 1; i < m_heard.size(); ++i) {
        const long long heardAt = m_heard[i] + panel;
        long long nearest = m_bars.front() + m_peerLatency;
        for (const long long bar : m_bars)
            if (std::llabs(bar + m_peerLatency - heardAt) < std::llabs(nearest - heardAt))
                nearest = bar + m_peerLatency;
        result.frames.push_back(static_cast<long>(heardAt - nearest));
    }
    return result;
}

uint32_t JackLinkRun::panelLatency() const
{
    return m_engine ? m_engine->device().outputLatencyFrames() : 0;
}

int JackLinkRun::sampleRate() const
{
    return m_engine ? m_engine->sampleRate() : 0;
}

}  // namespace pad::test
