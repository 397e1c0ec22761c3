// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kit/reverb.h"

namespace pad::kit {
namespace {

// Line lengths in frames at 44.1 kHz, mutually prime so that the echoes do not pile up into a pitch.
constexpr std::size_t kCombLengths[8] = {1103, 1181, 1259, 1327, 1433, 1511, 1583, 1693};
constexpr std::size_t kAllPassLengths[4] = {557, 439, 347, 229};
constexpr std::size_t kStereoSpread = 29;

}  // namespace

Reverb::Reverb(double size, double damping, double wet) : m_feedback(0.7 + 0.28 * size), m_damping(damping), m_wet(wet)
{
    for (std::size_t c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < 8; ++i)
            m_channels[c].combs[i].line.assign(kCombLengths[i] + c * kStereoSpread, 0.0);
        for (std::size_t i = 0; i < 4; ++i)
            m_channels[c].allPasses[i].line.assign(kAllPassLengths[i] + c * kStereoSpread, 0.0);
    }
}

double Reverb::processChannel(Channel& channel, double input)
{
    double out = 0.0;
    for (Comb& comb : channel.combs) {
        const double delayed = comb.line[comb.pos];
        comb.store = delayed * (1.0 - m_damping) + comb.store * m_damping;
        comb.line[comb.pos] = input + comb.store * m_feedback;
        if (++comb.pos == comb.line.size())
            comb.pos = 0;
        out += delayed;
    }
    for (AllPass& ap : channel.allPasses) {
        const double delayed = ap.line[ap.pos];
        ap.line[ap.pos] = out + 0.5 * delayed;
        out = delayed - 0.5 * ap.line[ap.pos];
        if (++ap.pos == ap.line.size())
            ap.pos = 0;
    }
    return out;
}

void Reverb::process(StereoBuffer& buffer)
{
    float* l = buffer.left();
    float* r = buffer.right();
    // The combs sum eight lines: scale the input down so that the tail sits near the dry level at wet 1.
    constexpr double inputGain = 0.03;
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const double in = inputGain * (l[i] + r[i]);
        const double wl = processChannel(m_channels[0], in);
        const double wr = processChannel(m_channels[1], in);
        l[i] += static_cast<float>(m_wet * wl);
        r[i] += static_cast<float>(m_wet * wr);
    }
}

}  // namespace pad::kit
