// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the bytes of MIDI events as MIDI's own byte stream and picks out the note messages. A JACK port hands on
// each event's bytes as the sender wrote them (running status, stray or malformed bytes included), RtMidi hands on
// each message the ALSA sequencer decoded; both pass through here. Running status and an exclusive under way carry
// over from one event to the next, but a channel message still short of data bytes when its event ends was cut, so
// it is dropped. A byte with its top bit set is never data: where a data byte belongs it ends the message, which
// then does nothing. Runs on the MIDI system's thread: no lock, no allocation.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pad {

struct MidiNote {
    bool on;                // a note-on of velocity 0 is a note-off, by MIDI's rule
    std::uint8_t channel;   // 0..15
    std::uint8_t note;      // 0..127
    std::uint8_t velocity;  // 0..127; 1..127 when on
};

class MidiReader {
public:
    // One byte of the stream: the note message that it completes, if any.
    std::optional<MidiNote> take(std::uint8_t byte) noexcept;
    // The end of an event: a channel message it left short is dropped.
    void endEvent() noexcept { m_count = 0; }

    // One whole event: `each` gets every note message in it, in order.
    template <typename Each>
    void read(const unsigned char* bytes, std::size_t size, Each&& each)
    {
        for (std::size_t i = 0; i < size; ++i)
            if (const std::optional<MidiNote> note = take(bytes[i]))
                each(*note);
        endEvent();
    }

private:
    std::uint8_t m_status = 0;  // the running status of channel messages; 0 when there is none
    std::uint8_t m_data[2] = {0, 0};
    std::uint8_t m_count = 0;  // data bytes gathered for m_status
    bool m_exclusive = false;  // within a sysex
};

}  // namespace pad
