#pragma once
// A controller's side of the program's output: a second JACK client whose input port is connected to a port that
// another client has opened, keeping every message that arrives.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;

namespace pad::test {

class NoteReceiver {
public:
    using Message = std::vector<unsigned char>;

    // Connects "`output`" (client:port) to a fresh input port of its own; problem() says why not.
    explicit NoteReceiver(const std::string& output);
    ~NoteReceiver();

    const std::string& problem() const { return m_problem; }
    // Waits until at least `count` messages have come, or a generous limit against a hang has passed; returns all.
    std::vector<Message> waitFor(std::size_t count);
    // Waits until this message has come, or the same limit has passed.
    bool waitForMessage(const Message& message);
    // Every message so far, and forgets them.
    std::vector<Message> take();

private:
    std::unique_ptr<RtMidiIn> m_in;
    std::string m_problem;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Message> m_messages;
};

}  // namespace pad::test
