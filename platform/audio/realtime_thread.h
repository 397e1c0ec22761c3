// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 128-frame period leaves about 3 ms to deliver each block: on a busy machine an ordinary thread misses that and
// the sound drops out. Sound libraries ask for realtime through rtkit; where that is not granted but the process may
// schedule itself (an audio group's realtime limit, or root), the audio thread raises itself, below the sound
// server's own threads. Audio thread, once (done is the caller's flag); a failure leaves the thread as it was.

namespace pad {

void raiseToRealtimeOnce(bool& done);  // [audio]

}  // namespace pad
