// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small room-to-hall reverb: per channel, eight damped feedback combs in parallel, then four all-passes in
// series; the right channel's lines are a little longer, which widens the tail.

#include <array>
#include <cstddef>
#include <vector>

#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

class Reverb {
public:
    // `size` 0..1 sets the decay (0.5 a room, 0.9 a hall); `damping` 0..1 darkens the tail; `wet` its level.
    Reverb(double size, double damping, double wet);

    // Adds the reverberation to `buffer` in place; the state carries on into the next call.
    void process(StereoBuffer& buffer);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    struct Channel {
        std::array<Comb, 8> combs;
        std::array<AllPass, 4> allPasses;
    };
    double processChannel(Channel& channel, double input);

    std::array<Channel, 2> m_channels;
    double m_feedback;
    double m_damping;
    double m_wet;
};

}  // namespace pad::kit
