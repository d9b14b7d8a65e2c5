// Region operations of the energy calibration tool: maximum, quantiles, range copy, linear
// background and the Gaussian density.

#include "spectrometry/calibration_tool_math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Size follows the list, so an empty list gives a spectrum without channels but with the other
// fields set.
TCalSpectrum Spectrum(const std::vector<std::int32_t>& channels, std::int32_t offset = 0)
{
    TCalSpectrum s;
    s.Size = static_cast<std::int32_t>(channels.size());
    s.Offset = offset;
    s.AdcResolution = 1024;
    s.RefVoltage = 2500;
    s.LifeTime = 60;
    std::size_t i = 0;
    for (std::int32_t c : channels)
        s.Channels[i++] = c;
    return s;
}

// On a tie the lower channel wins: 5 stands in channels 1 and 3, and 1 is reported. A spectrum
// without a positive count gives index -1 and value 0.
TEST(FindMaximum, FirstLargestChannelAndNoneForEmptyOrNonPositive)
{
    // Start values that fit none of the expected results, so a function that wrote nothing would
    // fail.
    std::int32_t index = 9, value = 9;
    FindMaximum(Spectrum({1, 5, 3, 5}), index, value);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(value, 5);
    for (const TCalSpectrum& s : {TCalSpectrum{}, Spectrum({}), Spectrum({0, -3, 0})}) {
        FindMaximum(s, index, value);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(value, 0);
    }
}

// One row of the table: the counts, the fraction p of their total, and the expected position in
// channels, where i is the lower edge of channel i.
struct QuantileCase
{
    std::vector<std::int32_t> channels;
    double p;
    double position;
};

class CountQuantileOf : public ::testing::TestWithParam<QuantileCase>
{
};

// The position is the channel index plus the part of its counts still needed. For {10, 20, 10} and
// 0.159 the target is 6.36 of 40, reached inside channel 0 at 0.636.
TEST_P(CountQuantileOf, InterpolatesInsideTheChannelWhereTheFractionIsReached)
{
    double position = -99;
    ASSERT_TRUE(CountQuantile(Spectrum(GetParam().channels), GetParam().p, position));
    EXPECT_DOUBLE_EQ(position, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountQuantileOf,
    ::testing::Values(
        // Total 40, half is 20: channel 1 reaches 30, 10 of its 20 counts are needed.
        QuantileCase{{10, 20, 10}, 0.5, 1.5},
        // Exactly at a channel's end: the walk stops there, at the end of channel 1.
        QuantileCase{{10, 10, 10, 10}, 0.5, 2.0}, QuantileCase{{10, 20, 10}, 0.159, 0 + 6.36 / 10},
        // An empty channel where the fraction is reached counts as its middle.
        QuantileCase{{0, 0, 4}, 0.0, -0.5}, QuantileCase{{4, 0, 0}, 1.0, 1.0}));

// A total of zero or below has no quantiles; {5, -7} adds up to -2. The outputs must keep what the
// caller put in them, so the return value has to be checked.
TEST(CountQuantile, NoCountsIsNoResult)
{
    double position = 3.25;
    EXPECT_FALSE(CountQuantile(Spectrum({0, 0, 0}), 0.5, position));
    EXPECT_FALSE(CountQuantile(Spectrum({5, -7}), 0.5, position));
    EXPECT_FALSE(CountQuantile(TCalSpectrum{}, 0.5, position));
    EXPECT_EQ(position, 3.25);
    double mean = 1, sigma = 2;
    EXPECT_FALSE(MedianAndSigma(Spectrum({0, 0}), mean, sigma));
    EXPECT_EQ(mean, 1);
    EXPECT_EQ(sigma, 2);
}

// The Gaussian is centred on index 100 with sigma 8 and falls to zero counts well inside the 200
// channels, so the cut ends do not shift the quantiles.
TEST(MedianAndSigma, GaussianRegionGivesCentreAndSigma)
{
    TCalSpectrum s;
    s.Size = 200;
    for (int i = 0; i < 200; ++i)
        s.Channels[i] = static_cast<std::int32_t>(
            std::lround(1e5 * std::exp(-0.5 * std::pow((i - 100.0) / 8, 2))));
    double mean = 0, sigma = 0;
    ASSERT_TRUE(MedianAndSigma(s, mean, sigma));
    // Channel i holds the counts of [i, i+1): the quantile of the centre lies half a channel on.
    EXPECT_NEAR(mean, 100.5, 0.01);
    EXPECT_NEAR(sigma, 8, 0.05);
}

// The range includes first and excludes last: 10 to 20 gives ten channels, and the offset becomes
// 5 + 10 = 15. Resolution and voltage are copied, while the live time of the region is 0.
TEST(CopyChannelRange, TakesFirstToLastExclusiveAndShiftsTheOffset)
{
    TCalSpectrum source;
    source.Size = 30;
    source.Offset = 5;
    source.AdcResolution = 2048;
    source.RefVoltage = 2000;
    source.LifeTime = 77;
    for (int i = 0; i < 30; ++i)
        source.Channels[i] = 100 + i;
    TCalSpectrum region;
    CopyChannelRange(10, 20, source, region);
    EXPECT_EQ(region.Size, 10);
    EXPECT_EQ(region.Offset, 15);
    EXPECT_EQ(region.Channels[0], 110);
    EXPECT_EQ(region.Channels[9], 119);
    EXPECT_EQ(region.AdcResolution, 2048);
    EXPECT_EQ(region.RefVoltage, 2000);
    EXPECT_EQ(region.LifeTime, 0);

    CopyChannelRange(20, 10, source, region);
    // Reversed limits give an empty region and no exception. Only limits outside the array throw:
    // an end of 4098 would reach past index 4096, the last channel.
    EXPECT_EQ(region.Size, 0);
    EXPECT_THROW(CopyChannelRange(-1, 10, source, region), std::out_of_range);
    EXPECT_THROW(CopyChannelRange(4000, 4098, source, region), std::out_of_range);
}

TEST(SubtractLinearBackground, RemovesTheLineBetweenTheEnds)
{
    TCalSpectrum net = Spectrum({9, 9});
    SubtractLinearBackground(Spectrum({10, 50, 21, 30}, 7), net);
    // Line from 10 to 30 over 3 steps: 10, 16.67 -> 17, 23.33 -> 23, 30.
    EXPECT_EQ(net.Size, 4);
    EXPECT_EQ(net.Offset, 7);
    // Both ends lie on the line and become 0. Inside, 50 - 17 = 33, and 21 - 23 = -2 stays
    // negative.
    EXPECT_EQ(net.Channels[0], 0);
    EXPECT_EQ(net.Channels[1], 33);
    EXPECT_EQ(net.Channels[2], -2);
    EXPECT_EQ(net.Channels[3], 0);
    // Halves go to the even neighbour: 0, 1.5 -> 2, 3.
    SubtractLinearBackground(Spectrum({0, 5, 3}), net);
    // 5 - 2 = 3; rounding 1.5 down would give 4.
    EXPECT_EQ(net.Channels[1], 3);

    // Two channels leave nothing between the ends, so the output keeps its earlier contents.
    TCalSpectrum untouched = Spectrum({1, 2, 3});
    SubtractLinearBackground(Spectrum({4, 8}), untouched);
    EXPECT_EQ(untouched.Size, 3);
    EXPECT_EQ(untouched.Channels[1], 2);
}

// The expected values use the constant 2.506628, cut after six decimals. EXPECT_DOUBLE_EQ is
// strict enough to fail if the function took the full square root of 2 pi.
TEST(GaussDensity, UsesItsOwnConstantAndIsZeroWithoutWidth)
{
    EXPECT_DOUBLE_EQ(GaussDensity(10, 2, 10), 1 / (2 * 2.506628));
    EXPECT_DOUBLE_EQ(GaussDensity(10, 2, 12), std::exp(-0.5) / (2 * 2.506628));
    EXPECT_EQ(GaussDensity(10, 0, 10), 0);
    EXPECT_EQ(GaussDensity(10, -1, 10), 0);
}

} // namespace
