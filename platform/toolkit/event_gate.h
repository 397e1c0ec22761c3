// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets the window's handlers run one at a time. The views hand every user event and every tick to dispatch: when
// no handler runs it runs at once; when one runs (say a handler waits in a modal dialog, whose nested event loop
// still delivers ticks) it waits in a queue and runs right after that handler has returned. Handlers that call
// each other directly do not pass through here. UI thread only.

#include <deque>
#include <exception>
#include <functional>

namespace pad {

class EventGate {
public:
    void dispatch(std::function<void()> handler);
    // As dispatch, but while an event of the same key waits, a new one is dropped: ticks that pile up while a
    // handler runs coalesce into one.
    void dispatchCoalesced(const void* key, std::function<void()> handler);

    // The program ended: nothing queued or dispatched later runs.
    void close();
    bool closed() const { return m_closed; }
    bool busy() const { return m_busy; }
    std::size_t pending() const { return m_queue.size(); }

    // Runs once the handlers dispatched together (one and those that queued behind it) have all returned.
    std::function<void()> afterHandlers;
    // Told true before the first of the handlers dispatched together runs, and false once they and afterHandlers
    // have returned.
    std::function<void(bool running)> onRunning;

    // An error that no handler traps reaches here; without it, the error propagates to the dispatcher's caller.
    std::function<void(const std::exception&)> onUntrappedError;

private:
    struct Pending {
        const void* key;
        std::function<void()> handler;
    };
    void runAndDrain(std::function<void()> handler);
    void runOne(const std::function<void()>& handler);

    std::deque<Pending> m_queue;
    bool m_busy = false;
    bool m_closed = false;
};

}  // namespace pad
