// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/midi_out_ring.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace pad {

MidiOutRing::MidiOutRing() : m_connectedFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MidiOutRing::~MidiOutRing()
{
    if (m_connectedFd >= 0)
        ::close(m_connectedFd);
}

bool MidiOutRing::send(const MidiMessage& message)
{
    if (m_messages.push(message))
        return true;
    m_dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void MidiOutRing::markConnected()
{
    const std::uint64_t one = 1;
    // Fails only when the counter is at its maximum, which leaves it readable anyway.
    if (::write(m_connectedFd, &one, sizeof one) < 0) {
    }
}

bool MidiOutRing::takeConnected()
{
    std::uint64_t count = 0;
    return ::read(m_connectedFd, &count, sizeof count) == sizeof count && count > 0;
}

}  // namespace pad
