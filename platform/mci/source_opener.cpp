// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/source_opener.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pad {
namespace {

// Shared by the waiting caller and the opening thread, so that either may be the last to let go of it.
struct Opening {
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;
    std::unique_ptr<CaptureSource> source;  // set when the open succeeded in time
};

}  // namespace

std::unique_ptr<CaptureSource> openCaptureSourceWithin(const CaptureSourceFactory& factory, const WaveFormat& format,
                                                       std::chrono::milliseconds timeout)
{
    auto opening = std::make_shared<Opening>();
    std::thread([opening, factory, format] {
        std::unique_ptr<CaptureSource> source = factory();
        bool opened = source && source->open(format);
        std::unique_lock guard(opening->lock);
        if (opening->abandoned)
            return;  // the caller has gone on; source is freed here
        if (opened)
            opening->source = std::move(source);
        opening->done = true;
        opening->answered.notify_all();
    }).detach();

    std::unique_lock guard(opening->lock);
    if (!opening->answered.wait_for(guard, timeout, [&] { return opening->done; })) {
        opening->abandoned = true;
        return nullptr;
    }
    return std::move(opening->source);
}

}  // namespace pad
