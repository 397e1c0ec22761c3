// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's JACK client, opened on a thread of its own so that nobody waits longer than they choose: opening a
// client waits for the server, and a stuck server never answers. The client, once open, is kept to the end of the
// process and never closed, for the same reason (a stuck server must not hold up the end of the program).

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace pad {

class JackClient;

class JackOpening {
public:
    // Starts opening a client `name` at once. Any thread.
    static std::shared_ptr<JackOpening> begin(const std::string& name);

    // Any thread: waits at most `limit` for the opening to end; the client, or nullptr with `why` (no server, or
    // still waiting for one).
    JackClient* wait(std::chrono::milliseconds limit, std::string& why);
    // Any thread: waits as long as it takes.
    JackClient* wait(std::string& why);
    // Any thread: the opening has ended, with a client or without.
    bool ended();

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    JackClient* m_client = nullptr;  // kept for the process once set
    std::string m_why;
};

}  // namespace pad
