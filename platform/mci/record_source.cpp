// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/record_source.h"

#include <atomic>

namespace pad {
namespace {

// Keeps one process-wide recording choice, the sound input until changed, in an atomic so threads
// can share it.
std::atomic<RecordSource> g_source{RecordSource::SoundInput};

}  // namespace

void setRecordSource(RecordSource source)
{
    g_source.store(source);
}

RecordSource recordSource()
{
    return g_source.load();
}

}  // namespace pad
