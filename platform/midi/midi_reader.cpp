// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/midi_reader.h"

namespace pad {

std::optional<MidiNote> MidiReader::take(std::uint8_t byte) noexcept
{
    // Real-time messages (clock, start, sensing...) may come between any two bytes, sysex included, and change
    // nothing around them.
    if (byte >= 0xF8)
        return std::nullopt;
    if (byte >= 0x80) {
        // Any other status byte ends an exclusive and the message under way. A system message also ends running
        // status; its own data bytes then fall on no status and are passed over.
        m_exclusive = byte == 0xF0;
        m_status = byte < 0xF0 ? byte : 0;
        m_count = 0;
        return std::nullopt;
    }
    if (m_exclusive || m_status == 0)
        return std::nullopt;
    m_data[m_count++] = byte;
    const std::uint8_t kind = m_status & 0xF0;
    const std::uint8_t needed = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
    if (m_count < needed)
        return std::nullopt;
    m_count = 0;
    if (kind != 0x90 && kind != 0x80)
        return std::nullopt;
    const auto channel = static_cast<std::uint8_t>(m_status & 0x0F);
    return MidiNote{kind == 0x90 && m_data[1] != 0, channel, m_data[0], m_data[1]};
}

}  // namespace pad
