// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/gain_laws.h"

#include <algorithm>

namespace pad {

float volumeGain(int volume)
{
    // Clamped before squaring: a volume of -50 would otherwise square to 0.25 and sound.
    const float v = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    return v * v;
}

StereoGain balanceGains(int balance)
{
    const float b = static_cast<float>(std::clamp(balance, -100, 100)) / 100.0f;
    if (b >= 0.0f)
        return {1.0f - b, 1.0f};
    return {1.0f, 1.0f + b};
}

StereoGain playerGain(int volume, int balance)
{
    const float g = volumeGain(volume);
    const StereoGain pan = balanceGains(balance);
    // Volume 50 at balance 40 gives 0.25 times 0.6 on the left, 0.15, and 0.25 on the right.
    return {g * pan.left, g * pan.right};
}

float velocityGain(int velocity)
{
    // Velocity 0 is raised to 1, giving about 0.00006 rather than silence.
    const float v = static_cast<float>(std::clamp(velocity, 1, 127)) / 127.0f;
    return v * v;
}

}  // namespace pad
