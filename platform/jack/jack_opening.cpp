// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jack/jack_opening.h"

#include <thread>
#include <vector>

#include "platform/jack/jack_client.h"

namespace pad {
namespace {

// Reachable to the end, so that a leak checker does not count the client that goes with the process; never
// destroyed, since an opening thread may still end after main has returned.
struct Kept {
    std::mutex mutex;
    std::vector<std::shared_ptr<JackOpening>> openings;
    std::vector<std::unique_ptr<JackClient>> clients;
};

Kept& kept()
{
    static auto* all = new Kept;
    return *all;
}

}  // namespace

std::shared_ptr<JackOpening> JackOpening::begin(const std::string& name)
{
    auto opening = std::make_shared<JackOpening>();
    {
        std::lock_guard lock(kept().mutex);
        kept().openings.push_back(opening);
    }
    // Detached: the program may end while a stuck server keeps it waiting.
    std::thread([opening, name] {
        std::string why;
        std::unique_ptr<JackClient> client = JackClient::open(name, why);
        JackClient* open = client.get();
        if (client) {
            std::lock_guard lock(kept().mutex);
            kept().clients.push_back(std::move(client));
        }
        {
            std::lock_guard lock(opening->m_mutex);
            opening->m_client = open;
            opening->m_why = why;
            opening->m_done = true;
        }
        opening->m_ended.notify_all();
    }).detach();
    return opening;
}

JackClient* JackOpening::wait(std::chrono::milliseconds limit, std::string& why)
{
    std::unique_lock lock(m_mutex);
    if (!m_ended.wait_for(lock, limit, [this] { return m_done; })) {
        why = "the JACK server did not answer within " + std::to_string(limit.count()) + " ms";
        return nullptr;
    }
    why = m_why;
    return m_client;
}

bool JackOpening::ended()
{
    std::lock_guard lock(m_mutex);
    return m_done;
}

JackClient* JackOpening::wait(std::string& why)
{
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return m_done; });
    why = m_why;
    return m_client;
}

}  // namespace pad
