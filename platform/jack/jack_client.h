// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one JACK client: the MIDI input and the audio output are ports of it, and its process callback runs
// each part that was added, those that read input first, each in the order added. A part is added once and lives as long as the client; to leave it
// idle, its owner clears what the part points at and calls waitForCycle(). JACK gives a client one port-connect
// callback and one graph-order callback, set before activation, so the client takes them and hands every notice to
// each part. The client may be kept for the whole process: closing it waits for the server, which may be stuck.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct _jack_client;
struct _jack_port;

namespace pad {

class JackClient {
public:
    class Part {
    public:
        virtual ~Part() = default;
        // JACK process thread (realtime): must not lock, allocate, free, log, block or touch a file.
        virtual void process(std::uint32_t frames) noexcept = 0;
        // Fixed for the part's life: it reads input that the other parts' processing of the same cycle may use (a
        // note-on that starts a voice in the mix), so it runs before them.
        virtual bool readsInput() const { return false; }
        // JACK's notification thread: ports `a` and `b` (JACK's port ids, any clients') were connected or
        // disconnected. Not realtime, but it holds up the server's other notices while it runs.
        virtual void portConnected(std::uint32_t a, std::uint32_t b, bool connect) noexcept
        {
            (void)a;
            (void)b;
            (void)connect;
        }
        // JACK's notification thread, as above: the server's cycles now run on a newer graph, which may hold
        // connections told before (or, when the notices crossed, not yet).
        virtual void graphChanged() noexcept {}
    };
    static constexpr std::size_t MaxParts = 4;

    // Caller's thread; waits for the server. Opens and activates a client `name` (JACK makes it "name-01" when
    // another has that name), without starting a server; nullptr with `why` when none answers. Silences libjack's
    // own error and information output for the rest of the process: it would otherwise print here, and from its
    // threads when the server goes away.
    static std::unique_ptr<JackClient> open(const std::string& name, std::string& why);
    // Deactivated first, so that no cycle runs and every connection is gone before the ports go with the client.
    ~JackClient();
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    // Not the process thread. The part runs in every cycle from the next one on; false when MaxParts are taken.
    bool add(std::unique_ptr<Part> part);
    // Neither the process nor the notification thread. Returns once the cycle and the connection notice under way,
    // if any, have ended: whatever a part stopped pointing at before this call is no longer used.
    void waitForCycle() const;

    _jack_client* handle() const { return m_client; }
    std::string name() const;
    // Any thread. The server's rate, and its period as last announced (it may change while the client runs).
    int sampleRate() const { return m_sampleRate.load(); }
    int bufferSize() const { return m_bufferSize.load(); }
    // Any thread: the server has gone away (shut down or killed); no cycle runs any more.
    bool lost() const { return m_lost.load(); }

private:
    struct Callbacks;  // libjack's, with its own types
    explicit JackClient(_jack_client* client);

    _jack_client* m_client;
    std::array<std::atomic<Part*>, MaxParts> m_running{};
    std::atomic<int> m_inCycle{0};
    std::atomic<int> m_inNotice{0};  // a port-connect or graph-order notice runs on JACK's notification thread
    std::atomic<int> m_sampleRate{0};
    std::atomic<int> m_bufferSize{0};
    std::atomic<bool> m_lost{false};
    std::mutex m_adding;  // add() callers; never the process thread
    std::array<std::unique_ptr<Part>, MaxParts> m_parts;
};

}  // namespace pad
