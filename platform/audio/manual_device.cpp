// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/manual_device.h"

#include <algorithm>

#include "platform/audio/voice_mixer.h"

namespace pad {

// Fills one zeroed stereo buffer slice by slice from the mixer, or returns it silent when none is
// set.
std::vector<float> ManualDevice::render(int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (!m_mixer)
        return out;
    for (int done = 0; done < frames;) {
        // With a period of 256, 600 frames go as 256, 256 and 88.
        const int n = std::min(m_periodFrames, frames - done);
        m_mixer->render(out.data() + static_cast<std::size_t>(done) * 2, n);
        done += n;
    }
    return out;
}

}  // namespace pad
