// SPDX-License-Identifier: GPL-3.0-or-later
// The default kit as the build left it in the program's kit folder: every file decodes as the player will read
// it, has the length its role needs, a sensible level, and clean edges; the loops repeat without a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/kit/kit_file.h"

namespace pad::test {
namespace {

// 120 BPM in 4/4 at 44100 Hz.
constexpr std::size_t kFramesPerBar = 88200;
constexpr std::size_t kMaxOneShotFrames = 2 * 44100;
// The gain of a player at its stored volume 50 (the square law: 0.5^2).
constexpr float kVolume50Gain = 0.25f;

struct KitCase {
    const char* name;
    bool loop;
    std::size_t bars;  // loops only
};

// What the panel expects of each default sample: pads 1..4 are the demo's drum hits, the background pads loop.
const KitCase kKit[] = {
    {"S1", false, 0}, {"S2", false, 0}, {"S3", false, 0}, {"S4", false, 0},  {"S5", false, 0}, {"S6", false, 0},
    {"S7", false, 0}, {"S8", false, 0}, {"S9", false, 0}, {"S10", false, 0}, {"S11", true, 1}, {"S12", true, 4},
    {"S13", true, 4}, {"S14", true, 4}, {"S15", true, 1}, {"S16", true, 4},  {"B1", true, 4},  {"B2", true, 2},
};

void PrintTo(const KitCase& k, std::ostream* os)
{
    *os << k.name << ".mp3";
}

std::vector<KitCase> kitCases(bool loops)
{
    std::vector<KitCase> out;
    for (const KitCase& k : kKit)
        if (k.loop == loops)
            out.push_back(k);
    return out;
}

std::string caseName(const ::testing::TestParamInfo<KitCase>& info)
{
    return info.param.name;
}

// Each file is decoded once for all the tests that look at it.
const DecodedFile& kitFile(const std::string& name)
{
    static std::map<std::string, DecodedFile> decoded;
    auto it = decoded.find(name);
    if (it == decoded.end())
        it = decoded.emplace(name, decodeFile(std::string(PAD_KIT_FOLDER) + "/" + name + ".mp3")).first;
    return it->second;
}

double toDb(double amplitude)
{
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

class DefaultKitFile : public ::testing::TestWithParam<KitCase> {
protected:
    void SetUp() override
    {
        m_file = &kitFile(GetParam().name);
        ASSERT_TRUE(m_file->opened) << GetParam().name << ".mp3 does not open";
        ASSERT_EQ(m_file->channels, 2);
        ASSERT_GT(m_file->frames(), 0u);
    }
    const DecodedFile& file() const { return *m_file; }

private:
    const DecodedFile* m_file = nullptr;
};

TEST_P(DefaultKitFile, DecodesAsStereoAt44100Hz)
{
    EXPECT_EQ(file().sampleRate, 44100);
    EXPECT_EQ(file().channels, 2);
}

TEST_P(DefaultKitFile, SoundsInBothChannelsWithoutClippingOrDc)
{
    for (int c = 0; c < 2; ++c) {
        double peak = 0.0;
        double energy = 0.0;
        double sum = 0.0;
        for (std::size_t i = 0; i < file().frames(); ++i) {
            const double s = file().at(i, c);
            peak = std::max(peak, std::fabs(s));
            energy += s * s;
            sum += s;
        }
        const double n = static_cast<double>(file().frames());
        SCOPED_TRACE("channel " + std::to_string(c));
        EXPECT_LT(toDb(peak), -1.0) << "too close to clipping";
        EXPECT_GT(toDb(peak), -12.0) << "too quiet";
        EXPECT_GT(toDb(std::sqrt(energy / n)), -40.0) << "nearly silent";
        EXPECT_LT(std::fabs(sum / n), 1e-3) << "DC offset";
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, DefaultKitFile, ::testing::ValuesIn(kKit), caseName);

using DefaultKitOneShot = DefaultKitFile;

TEST_P(DefaultKitOneShot, EndsWithinTwoSeconds)
{
    EXPECT_LE(file().frames(), kMaxOneShotFrames);
    EXPECT_GE(file().frames(), 44100u / 20) << "too short to be heard as a hit";
}

TEST_P(DefaultKitOneShot, StartsAndEndsOnSilence)
{
    const std::size_t n = file().frames();
    ASSERT_GE(n, 64u);
    for (int c = 0; c < 2; ++c) {
        EXPECT_LT(std::fabs(file().at(0, c)), 0.01) << "channel " << c << " starts with a step";
        double tail = 0.0;
        for (std::size_t i = n - 64; i < n; ++i)
            tail = std::max(tail, static_cast<double>(std::fabs(file().at(i, c))));
        EXPECT_LT(tail, 1e-3) << "channel " << c << " is cut off rather than faded out";
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, DefaultKitOneShot, ::testing::ValuesIn(kitCases(false)), caseName);

using DefaultKitLoop = DefaultKitFile;

TEST_P(DefaultKitLoop, IsWholeBarsAtTheTempo)
{
    EXPECT_EQ(file().frames(), GetParam().bars * kFramesPerBar);
}

// The player repeats a loop by going from its last frame straight to its first: that step must look like any
// other step of the sound, not like a click.
TEST_P(DefaultKitLoop, SeamIsNoBiggerThanATypicalStep)
{
    const std::size_t n = file().frames();
    for (int c = 0; c < 2; ++c) {
        double steps = 0.0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            steps += std::fabs(file().at(i + 1, c) - file().at(i, c));
        const double typical = steps / static_cast<double>(n - 1);
        const double seam = std::fabs(file().at(0, c) - file().at(n - 1, c));
        EXPECT_LE(seam, typical) << "channel " << c << ": the repeat jumps by " << seam;
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, DefaultKitLoop, ::testing::ValuesIn(kitCases(true)), caseName);

// All eighteen started on the same frame at the stored volume, as "SYN" and both background pads do: the loops
// repeat to the longest one, and the sum never reaches full scale, so the output needs no limiting.
TEST(DefaultKitMix, AllEighteenTogetherAtVolume50StayWithinFullScale)
{
    std::size_t longest = 0;
    for (const KitCase& k : kKit)
        longest = std::max(longest, kitFile(k.name).frames());
    ASSERT_EQ(longest, 4 * kFramesPerBar);
    std::vector<double> mix(2 * longest, 0.0);
    for (const KitCase& k : kKit) {
        const DecodedFile& f = kitFile(k.name);
        ASSERT_TRUE(f.opened && f.channels == 2 && f.frames() > 0) << k.name;
        const std::size_t length = k.loop ? longest : f.frames();
        for (std::size_t i = 0; i < length; ++i)
            for (int c = 0; c < 2; ++c)
                mix[2 * i + static_cast<std::size_t>(c)] += kVolume50Gain * f.at(i % f.frames(), c);
    }
    double peak = 0.0;
    std::size_t peakAt = 0;
    double energy = 0.0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (std::fabs(mix[i]) > peak) {
            peak = std::fabs(mix[i]);
            peakAt = i / 2;
        }
        energy += mix[i] * mix[i];
    }
    const double rms = std::sqrt(energy / static_cast<double>(mix.size()));
    EXPECT_LT(peak, 1.0) << "reaches full scale at " << static_cast<double>(peakAt) / 44100.0 << " s";
    EXPECT_GT(toDb(rms), -30.0) << "the mix is too quiet to be heard over the room";
    std::printf("mix of all eighteen at volume 50: peak %.2f dBFS, rms %.2f dBFS\n", toDb(peak), toDb(rms));
}

}  // namespace
}  // namespace pad::test
