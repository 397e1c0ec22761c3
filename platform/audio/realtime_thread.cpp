// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/realtime_thread.h"

#include <pthread.h>
#include <sched.h>

namespace pad {

namespace {

// Switches the calling thread to SCHED_FIFO on the first call per flag, unless it already has a
// realtime policy.
constexpr int RealtimePriority = 4;  // PulseAudio's own threads run at 5

}  // namespace

void raiseToRealtimeOnce(bool& done)
{
    if (done)
        return;
    // Set before the attempt, so a refused request is not repeated at every write callback.
    done = true;
    sched_param param{};
    int policy = 0;
    if (pthread_getschedparam(pthread_self(), &policy, &param) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR))
        return;
    param.sched_priority = RealtimePriority;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

}  // namespace pad
