// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/event_gate.h"

#include <algorithm>

namespace pad {

// Runs handlers one at a time. One dispatched while another runs, as from a nested event loop,
// waits in a queue that the outermost call drains in order of arrival. Closing drops what waits
// and ignores later dispatches.
void EventGate::dispatch(std::function<void()> handler)
{
    dispatchCoalesced(nullptr, std::move(handler));
}

void EventGate::dispatchCoalesced(const void* key, std::function<void()> handler)
{
    if (m_closed)
        return;
    if (m_busy) {
        // The handler already waiting stays and the new one is dropped; a null key never matches,
        // so plain dispatches all queue.
        const bool waiting = key && std::any_of(m_queue.begin(), m_queue.end(),
                                                [key](const Pending& p) { return p.key == key; });
        if (!waiting)
            m_queue.push_back({key, std::move(handler)});
        return;
    }
    runAndDrain(std::move(handler));
}

void EventGate::close()
{
    m_closed = true;
    m_queue.clear();
}

void EventGate::runAndDrain(std::function<void()> handler)
{
    // The destructor clears the busy flag even when a handler's exception leaves this method.
    struct BusyScope {
        bool& busy;
        const std::function<void(bool)>& told;
        BusyScope(bool& b, const std::function<void(bool)>& t) : busy(b), told(t)
        {
            busy = true;
            if (told)
                told(true);
        }
        ~BusyScope()
        {
            busy = false;
            if (told)
                told(false);
        }
    } scope(m_busy, onRunning);

    runOne(handler);
    while (!m_queue.empty() && !m_closed) {
        // Taken off the queue before it runs, since the handler may add entries or close the gate.
        Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        runOne(next.handler);
    }
    if (afterHandlers && !m_closed)
        runOne(afterHandlers);
}

void EventGate::runOne(const std::function<void()>& handler)
{
    // With no error hook, the exception goes on to whoever dispatched.
    if (!onUntrappedError) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        onUntrappedError(error);
    }
}

}  // namespace pad
