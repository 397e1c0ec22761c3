// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum voices, tuned to the kit's key where they have a pitch. Each returns one mono hit that starts from
// silence and ends on silence.

#include <cstdint>

#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

// A sine that falls from a punch to `hz` within about `drop` seconds, with a short click on top.
Mono kickVoice(double hz, double decay, double drop, std::uint32_t seed);
Mono snareVoice(std::uint32_t seed);
// Four close bursts of band-passed noise, then a short tail: hands clapping together.
Mono clapVoice(std::uint32_t seed);
// Metallic square partials and noise above 7 kHz; `decay` 0.03 s closes the hat, 0.25 s opens it.
Mono hatVoice(double decay, std::uint32_t seed);
Mono tomVoice(double hz, double decay, std::uint32_t seed);
Mono shakerVoice(std::uint32_t seed);
Mono rimVoice(std::uint32_t seed);

}  // namespace pad::kit
