// SPDX-License-Identifier: GPL-3.0-or-later
// The kit plays in one key and one tempo: the pitched hits and the bass sit on an A, and the beat's kicks land on
// the 120 BPM grid from the loop's first frame.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "tests/kit/kit_file.h"

namespace pad::test {
namespace {

constexpr double kRate = 44100.0;
constexpr std::size_t kFramesPerBeat = 22050;  // 120 BPM

DecodedFile load(const std::string& name)
{
    return decodeFile(std::string(PAD_KIT_FOLDER) + "/" + name + ".mp3");
}

// The strongest frequency between 30 and 400 Hz in [from, to) seconds of the mono sum, found on a 0.25 Hz grid
// of a Hann-windowed Fourier sum.
double strongestLowFrequency(const DecodedFile& file, double from, double to)
{
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(static_cast<std::size_t>(to * kRate), file.frames());
    const double pi = 3.14159265358979;
    std::vector<double> windowed;
    for (std::size_t i = first; i < last; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i - first) / (last - first));
        windowed.push_back(w * (file.at(i, 0) + file.at(i, 1)));
    }
    double best = 0.0;
    double bestHz = 0.0;
    for (double hz = 30.0; hz <= 400.0; hz += 0.25) {
        // A phasor turned one sample's worth each step stands in for a cosine and a sine per sample.
        const std::complex<double> turn = std::polar(1.0, -2.0 * pi * hz / kRate);
        std::complex<double> phasor = 1.0;
        std::complex<double> sum = 0.0;
        for (double s : windowed) {
            sum += s * phasor;
            phasor *= turn;
        }
        if (std::norm(sum) > best) {
            best = std::norm(sum);
            bestHz = hz;
        }
    }
    return bestHz;
}

struct PitchCase {
    const char* name;
    const char* what;
    double from;  // seconds: after the attack's pitch drop
    double to;
    double hz;
};

void PrintTo(const PitchCase& c, std::ostream* os)
{
    *os << c.name << ".mp3 (" << c.what << ")";
}

class KitPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(KitPitch, SitsOnTheKeyNote)
{
    const DecodedFile file = load(GetParam().name);
    ASSERT_TRUE(file.opened);
    ASSERT_EQ(file.channels, 2);
    const double hz = strongestLowFrequency(file, GetParam().from, GetParam().to);
    // The same pitch class within a quarter tone either way: anything further is another note. An octave is
    // allowed, since a filtered bass may carry its second harmonic above its fundamental.
    const double semitones = std::log2(hz / GetParam().hz) * 12.0;
    EXPECT_NEAR(semitones - 12.0 * std::round(semitones / 12.0), 0.0, 0.5) << "measured " << hz << " Hz";
}

const PitchCase kPitches[] = {
    {"S1", "kick body, A1", 0.15, 0.45, 55.0},
    {"S5", "low tom, A2", 0.15, 0.5, 110.0},
    {"S6", "sub-bass hit, A1", 0.1, 0.7, 55.0},
    {"S12", "first bass note, A2", 0.02, 0.2, 110.0},
};

INSTANTIATE_TEST_SUITE_P(Kit, KitPitch, ::testing::ValuesIn(kPitches),
                         [](const ::testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.name); });

// Energy below about 150 Hz in `frames` frames from `start` (one-pole low-pass of the mono sum, run from the
// start of the file so its state is settled).
double lowEnergy(const DecodedFile& file, std::size_t start, std::size_t frames)
{
    const double a = 1.0 - std::exp(-2.0 * 3.14159265358979 * 150.0 / kRate);
    double y = 0.0;
    double energy = 0.0;
    for (std::size_t i = 0; i < start + frames && i < file.frames(); ++i) {
        y += a * (0.5 * (file.at(i, 0) + file.at(i, 1)) - y);
        if (i >= start)
            energy += y * y;
    }
    return energy;
}

TEST(KitTempo, TheBeatsKicksLandOnEveryBeatAt120Bpm)
{
    const DecodedFile beat = load("B2");
    ASSERT_TRUE(beat.opened);
    ASSERT_EQ(beat.frames(), 8 * kFramesPerBeat);
    const std::size_t window = 1764;  // 40 ms
    for (std::size_t b = 0; b < 8; ++b) {
        const std::size_t on = b * kFramesPerBeat;
        const std::size_t before = (on + beat.frames() - window) % beat.frames();
        const double hit = lowEnergy(beat, on, window);
        const double quiet = lowEnergy(beat, before, window);
        EXPECT_GT(hit, 10.0 * quiet) << "beat " << b + 1 << " of 8 has no kick on it";
    }
}

}  // namespace
}  // namespace pad::test
