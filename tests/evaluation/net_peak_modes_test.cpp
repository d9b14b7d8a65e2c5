// Mode 3 (net peak areas beside a linear background) and the NaI modes 5 (IDEA) and 6
// (trapezoid): their peak searches, limits and result nodes.

#include "evaluation/net_peak_modes.h"
#include "gamma_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TROI Region(std::int32_t lo, std::int32_t hi)
{
    TROI roi;
    roi.AdcChannelLo = roi.SpecChannelLo = lo;
    roi.AdcChannelHi = roi.SpecChannelHi = hi;
    return roi;
}

TEST(NetPeakAreas, GrossRateThenOneNodePerPeakWithItsLimit)
{
    auto spectrum = GammaSpectrum(50, 10, {});
    spectrum->TotalCountsAlpha = 100;
    for (int i = 100; i <= 109; ++i)
        spectrum->Channel[i] += 50; // peak A: 500 net counts over its 10 channels
    TSpectrometerConfiguration config = GammaConfiguration(smNetPeakArea);
    config.CalibrationConstants[0] = 2;
    config.CalibrationConstants[3] = 0.5f;
    TROIList rois;
    rois.RoiCount = 9;
    // A: backgrounds of 10 channels on each side. B: no peak. C: the left background was
    // clamped onto the peak's edge, so it has no width.
    const TROI regions[9] = {Region(90, 99),   Region(100, 109), Region(110, 119),
                             Region(190, 199), Region(200, 209), Region(210, 219),
                             Region(300, 309), Region(300, 309), Region(310, 319)};
    std::copy(std::begin(regions), std::end(regions), rois.List.begin());

    TComponentResultList results;
    EvaluateNetPeakAreas(*spectrum, rois, config, results);
    ASSERT_EQ(results.size(), 4u);
    const TResult& gross = results[0].Result;
    EXPECT_DOUBLE_EQ(gross.MeanValue, 100 * 2.0 / 50);
    EXPECT_DOUBLE_EQ(gross.Deviation, 10);
    EXPECT_DOUBLE_EQ(gross.Maximum, 4.4);
    EXPECT_DOUBLE_EQ(gross.Minimum, 3.6);

    // T = 10 (100/10 + 100/10) / 2 = 100, V = 100 + 100 (100/100 + 100/100) / 4 = 150.
    const TResult& a = results[1].Result;
    EXPECT_DOUBLE_EQ(a.MeanValue, 500 * 0.5 / 50);
    EXPECT_DOUBLE_EQ(a.Deviation, 100 * 2 * std::sqrt(600.0 + 150) / 500);
    EXPECT_DOUBLE_EQ(a.Maximum, a.MeanValue * (1 + a.Deviation / 100));
    const TResult& b = results[2].Result;
    EXPECT_DOUBLE_EQ(b.MeanValue, 2 * std::sqrt(150.0) * 0.5 / 50);
    EXPECT_EQ(b.Deviation, -1);
    EXPECT_EQ(b.Minimum, 0);
    EXPECT_EQ(b.Maximum, b.MeanValue);
    const TResult& c = results[3].Result;
    EXPECT_EQ(c.MeanValue, 0);
    EXPECT_EQ(c.Deviation, -1);
    for (const auto& r : results)
        EXPECT_EQ(r.Result.Specifier, kSpecPlain);

    spectrum->TotalCountsAlpha = 0;
    results.clear();
    EvaluateNetPeakAreas(*spectrum, rois, config, results);
    EXPECT_EQ(results[0].Result.MeanValue, 0);
    EXPECT_EQ(results[0].Result.Deviation, 0);
    EXPECT_EQ(results[0].Result.Maximum, 0);
}

// The trapezoid's limit solves L^2 = 1.96 (L + Bg (e + 1)) / e.
double TrapezoidLimit(double background, double e)
{
    return (1.96 + std::sqrt(1.96 * 1.96 + 4 * e * 1.96 * background * (e + 1))) / (2 * e);
}

struct TrapezoidCase
{
    std::int32_t lo;
    std::int32_t hi;
    double backgroundPerChannel;
    int f; // background channels per side
};

class TrapezoidSearchOf : public ::testing::TestWithParam<TrapezoidCase>
{
};

TEST_P(TrapezoidSearchOf, StatesTheLimitOfAFlatSpectrumAndTheNetAreaOfALine)
{
    const TrapezoidCase& c = GetParam();
    const int width = c.hi - c.lo + 1;
    const double e = 2.0 * c.f / width;
    auto flat = GammaSpectrum(60, c.backgroundPerChannel, {});
    const double background = 2 * c.f * c.backgroundPerChannel / e;
    const TPeakSearch none = TrapezoidPeakSearch(4096, *flat, c.lo, c.hi);
    EXPECT_EQ(none.Status, 0);
    EXPECT_EQ(none.Net, std::llround(TrapezoidLimit(background, e)));
    EXPECT_EQ(none.Uncertainty, -1);

    const double centre = (c.lo + c.hi + 1) / 2.0;
    auto line = GammaSpectrum(60, c.backgroundPerChannel, {{centre, width / 6.0, 20000}});
    const TPeakSearch found = TrapezoidPeakSearch(4096, *line, c.lo, c.hi);
    double gross = 0, sides = 0;
    for (int i = c.lo - c.f; i <= c.hi + c.f; ++i)
        (i < c.lo || i > c.hi ? sides : gross) += line->Channel[i];
    EXPECT_EQ(found.Status, 0);
    EXPECT_EQ(found.Net, std::llround(gross - sides / e));
    EXPECT_EQ(found.Uncertainty, std::llround(std::sqrt(gross - sides / e + sides / e / e)));
}

INSTANTIATE_TEST_SUITE_P(Table, TrapezoidSearchOf,
                         ::testing::Values(
                             // An odd width of 5 takes 3 channels per side: e = 1.2.
                             TrapezoidCase{100, 104, 1000, 3}, TrapezoidCase{500, 515, 40, 8},
                             TrapezoidCase{3, 3, 7, 1}));

TEST(TrapezoidSearch, RefusesWindowsItCannotFlank)
{
    auto s = GammaSpectrum(60, 10, {});
    EXPECT_EQ(TrapezoidPeakSearch(4096, *s, 10, 9).Status, 1);      // reversed
    EXPECT_EQ(TrapezoidPeakSearch(4096, *s, 2, 6).Status, 1);       // no room on the left
    EXPECT_EQ(TrapezoidPeakSearch(4096, *s, 4092, 4095).Status, 1); // none on the right
    s->Channel[43] = -1000; // corrupt counts: no limit can be stated
    EXPECT_EQ(TrapezoidPeakSearch(4096, *s, 45, 49).Status, 1);
}

TEST(IdeaSearch, FindsALineBetweenItsInflectionPointsAndRefusesWhatDoesNotFit)
{
    auto s = GammaSpectrum(60, 10, {{662.5, 3, 10000}});
    // The inflection points of a line of sigma 3 lie about 6 channels apart.
    const TPeakSearch found = IdeaPeakSearch(4096, *s, 662, 6);
    ASSERT_EQ(found.Status, 0);
    // The method's own normalisation: about the line's area, not exactly.
    EXPECT_NEAR(static_cast<double>(found.Net), 10000, 2500);
    EXPECT_GT(found.Uncertainty, 0);
    EXPECT_EQ(IdeaPeakSearch(4096, *s, 662, 2.5).Status, 1); // far too narrow: P >= 1.75
    EXPECT_EQ(IdeaPeakSearch(4096, *s, 662, 15).Status, 1);  // 2D + 1 = 31 values
    EXPECT_EQ(IdeaPeakSearch(4096, *s, 1500, 6).Status, 1);  // no line there
    EXPECT_EQ(IdeaPeakSearch(4096, *s, 10, 6).Status, 1);    // window below channel 0
    EXPECT_EQ(IdeaPeakSearch(665, *s, 662, 6).Status, 1);    // window past the stored end
    EXPECT_EQ(IdeaPeakSearch(4096, *s, 662, 0).Status, 1);
}

class NaIModes : public ::testing::TestWithParam<std::uint8_t>
{
};

TEST_P(NaIModes, RateThenSevenPeakNodesScaledByTheReferenceEfficiency)
{
    TSpectrometerConfiguration config = GammaConfiguration(GetParam());
    config.NaIPeakDefs.ReferenceEfficiency = 2.5f;
    config.NaIPeakDefs.PeakDef[0] = {QStringLiteral("Cs"), 662, 23, 50, 80};     // k = 1
    config.NaIPeakDefs.PeakDef[2] = {QStringLiteral("K"), 1460, 23, 100, 100};   // no line there
    config.NaIPeakDefs.PeakDef[3] = {QStringLiteral("Out"), 5000, 23, 100, 100}; // beyond the ADC
    auto spectrum = GammaSpectrum(100, 10, {{662.5, 3, 10000}});
    TComponentResultList results;
    EvaluateNaIPeaks(kGammaFormat, kGammaRevision, config, *spectrum, results);
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0].Result.Specifier, kSpecCountRate);
    EXPECT_EQ(results[0].Result.Deviation, 0);
    EXPECT_EQ(results[0].Result.MeanValue, results[0].Result.Maximum);

    const TResult& cs = results[1].Result;
    EXPECT_NEAR(cs.MeanValue, 10000 / 100.0, 25);
    EXPECT_GT(cs.Deviation, 0);
    EXPECT_NEAR(cs.Maximum - cs.MeanValue, cs.MeanValue * cs.Deviation / 100, 1e-9);
    EXPECT_NEAR(cs.MeanValue - cs.Minimum, cs.MeanValue * cs.Deviation / 100, 1e-9);
    for (int j = 2; j < 7; ++j) {
        // Energy 0, beyond the ADC, and (IDEA) no line: nodes of zeros. The trapezoid states
        // the limit of the flat background at 1460 keV.
        const TResult& r = results[j].Result;
        if (GetParam() == smNaITrapez && j == 3) {
            EXPECT_GT(r.MeanValue, 0);
            EXPECT_EQ(r.Deviation, -1);
            EXPECT_EQ(r.Minimum, 0);
            EXPECT_EQ(r.Maximum, r.MeanValue);
        } else {
            EXPECT_EQ(r.MeanValue, 0) << j;
            EXPECT_EQ(r.Deviation, 0) << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, NaIModes, ::testing::Values(smNaIIdea, smNaITrapez));

} // namespace
