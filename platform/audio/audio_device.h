// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the mix goes: a real output stream, a silent clock, or a test that renders by hand. Thread words as in
// platform/threads.h.

#include <cstdint>
#include <string>

namespace pad {

class VoiceMixer;

class AudioDevice {
public:
    // [UI, supervisor] The thread that owns the device.
    virtual ~AudioDevice() = default;
    // [any] Fixed once the device is open.
    virtual int sampleRate() const = 0;
    virtual int periodFrames() const = 0;
    // [UI, supervisor] Begins calling mixer.render() on the device's own thread (or, for a manual device, on the
    // caller's).
    virtual void start(VoiceMixer& mixer) = 0;
    // [UI, supervisor] Returns once no render() runs or will run: the one promise that lets render move between
    // threads without a lock.
    virtual void stop() = 0;
    // [UI, supervisor]
    virtual std::string describe() const = 0;
    // [any] True once the device has gone away for good (its server died, it was unplugged); it then renders no more.
    virtual bool lost() const { return false; }
    // [UI, supervisor] rest(): nothing plays, the device may stop asking for frames; wake(): a start is coming,
    // ask again at once. Devices that cannot rest ignore both.
    virtual void rest() {}
    virtual void wake() {}
    // [any] How often the server ran out of frames from this device (where the device can tell).
    virtual uint64_t underruns() const { return 0; }
    // [audio] How long after a render its first frame reaches the speaker, as far as the device can tell; 0 where
    // it cannot.
    virtual uint32_t outputLatencyFrames() const { return 0; }
    // Not the audio thread: asks for another period while playing on; false where the device cannot.
    virtual bool setPeriod(int) { return false; }
    // Not the audio thread (it may ask a server, briefly): the rate the device's sink runs at now, where it can tell
    // and it may differ from sampleRate(); 0 otherwise.
    virtual int sinkRate() { return 0; }
    // Not the audio thread: the name of the sink the device plays on, where it has one; empty otherwise.
    virtual std::string sinkName() { return {}; }
};

}  // namespace pad
