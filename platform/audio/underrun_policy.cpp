// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/underrun_policy.h"

namespace pad {

void UnderrunPolicy::begin(uint64_t raw, Clock::time_point now)
{
    m_base = raw;
    m_settledAt = now + m_settings.settle;
    m_lastLook = now;
    m_inWindow = 0;
}

bool UnderrunPolicy::look(const Look& look)
{
    // A device's count only grows; one that went back (a device swapped without begin) starts over from it.
    const uint64_t added = look.raw >= m_base ? look.raw - m_base : look.raw;
    m_base = look.raw;
    // Since the last look: the underruns happened somewhere in between, so the whole stretch must be clear.
    const bool settling = m_lastLook < m_settledAt;
    m_lastLook = look.now;
    if (added == 0)
        return false;
    if (!look.sounded || look.restChanged || settling) {
        m_unheard += added;
        return false;
    }
    m_heard += added;
    // Too few, too far apart: a new window begins with these.
    if (m_inWindow == 0 || look.now - m_windowStart > m_settings.window) {
        m_windowStart = look.now;
        m_inWindow = 0;
    }
    m_inWindow += added;
    return m_inWindow >= m_settings.perStep;
}

}  // namespace pad
