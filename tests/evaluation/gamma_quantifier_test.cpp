// The gamma quantifier (mode 8) on synthetic lines: the fractional channel sum, the three peak
// modes against the share of a Gaussian their windows keep, the limits of refused peaks, the
// statuses, the activities, and mode 11's reshaping.

#include "evaluation/gamma_quantifier.h"
#include "gamma_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Integral of the stepped spectrum (channel k covering [k, k + 1)) over [a, b], by overlaps.
double SteppedIntegral(const TSpectrum& s, double a, double b, int offset = 0)
{
    double sum = 0;
    for (int k = 0; k < 4096; ++k) {
        const double overlap = std::min(b, k + offset + 1.0) - std::max(a, double(k + offset));
        if (overlap > 0)
            sum += overlap * s.Channel[k];
    }
    return sum;
}

struct IntervalCase
{
    double a;
    double b;
    std::uint16_t offset;
    bool inside;
};

class FractionalSum : public ::testing::TestWithParam<IntervalCase>
{
};

TEST_P(FractionalSum, IsTheIntegralOfTheSteppedSpectrum)
{
    const IntervalCase& c = GetParam();
    auto s = GammaSpectrum(60, 0, {});
    for (int k = 0; k < 4096; ++k)
        s->Channel[k] = (k * 37) % 101;
    const TSpectrumFormat format = DecodeSpectrumFormat(MkbSpectrumFormat(6, 4, 5)); // 1024 stored
    double sum = -1;
    ASSERT_EQ(FractionalChannelSum(c.a, c.b, c.offset, format, *s, sum), c.inside);
    if (c.inside)
        EXPECT_NEAR(sum, SteppedIntegral(*s, c.a, c.b, c.offset), 1e-9);
    else
        EXPECT_EQ(sum, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FractionalSum,
    ::testing::Values(IntervalCase{10.25, 20.75, 0, true}, IntervalCase{10, 20, 0, true},
                      IntervalCase{10.5, 11, 0, true},
                      // Both ends in one channel: only the part between them.
                      IntervalCase{10.25, 10.75, 0, true}, IntervalCase{0, 0.5, 0, true},
                      IntervalCase{300.4, 310.6, 200, true}, IntervalCase{1023.5, 1023.9, 0, true},
                      // Outside the stored window: below the offset, at the stored end, and
                      // positions that are no numbers.
                      IntervalCase{199.5, 210, 200, false}, IntervalCase{1000, 1024, 0, false},
                      IntervalCase{-0.5, 3, 0, false}, IntervalCase{NAN, 3, 0, false},
                      IntervalCase{3, INFINITY, 0, false}, IntervalCase{5, 4, 0, false}));

// The efficiency as the configuration keeps it: a single.
const double kEfficiency = double{0.01f};

// A peak list of one line at E keV, width W(E) = width keV, efficiency 0.01 above 100 keV.
TSpectrometerConfiguration QuantifierConfiguration(std::uint8_t peakMode, std::uint16_t energy,
                                                   float width, float intensity = 50)
{
    TSpectrometerConfiguration c = GammaConfiguration(smGammaQuantifier);
    c.CalibrationConstants[0] = width;
    c.CalibrationConstants[3] = 0.01f; // A0
    c.CalibrationConstants[4] = 0;     // B0
    c.CalibrationConstants[5] = 100;   // Ecut
    c.PeakList.Size = 1;
    c.PeakList.Mode = peakMode;
    c.PeakList.Peak[0] = {QStringLiteral("Cs137"), energy, intensity, 0};
    return c;
}

struct Quantified
{
    TGammaQuantifierResultList peaks;
    TComponentResultList results;
    int count = 0;
};

Quantified Quantify(const TSpectrometerConfiguration& config, const TSpectrum& spectrum)
{
    Quantified q;
    q.count =
        QuantifyGammaSpectrum(kGammaFormat, kGammaRevision, config, spectrum, q.peaks, q.results);
    return q;
}

struct ShareCase
{
    std::uint8_t peakMode;
    double share; // of a noise-free line's area
};

class PeakModeShare : public ::testing::TestWithParam<ShareCase>
{
};

TEST_P(PeakModeShare, KeepsTheShareOfALineItsWindowsPromise)
{
    const ShareCase& c = GetParam();
    const double area = 1e6;
    auto s = GammaSpectrum(100, 0, {{662, 4, area}});
    const Quantified q = Quantify(QuantifierConfiguration(c.peakMode, 662, 4), *s);
    ASSERT_EQ(q.count, 2);
    const TGammaQuantifierPeak& peak = q.peaks.Peak[0];
    ASSERT_EQ(peak.Status, gpsFound);
    EXPECT_NEAR(peak.NetArea / area, c.share, 0.01 * c.share);
    // Activity: counts / time / efficiency / intensity.
    const TResult& r = q.results[1].Result;
    EXPECT_DOUBLE_EQ(r.MeanValue, peak.NetArea / 100.0 / kEfficiency / 0.5);
    EXPECT_DOUBLE_EQ(r.Maximum - r.MeanValue, peak.NetUncertainty / 100.0 / kEfficiency / 0.5);
    EXPECT_DOUBLE_EQ(r.Deviation, 100.0 * peak.NetUncertainty / peak.NetArea);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PeakModeShare,
    ::testing::Values(ShareCase{2, std::erf(2.56 /
                                            std::sqrt(2.0))}, // gross region: 0.9895
                                                              // Trapezoid: the window less the
                                                              // tails in the backgrounds: 0.9791.
                      ShareCase{qpmTrapezoid, 2 * std::erf(2.56 / std::sqrt(2.0)) -
                                                  std::erf(5.12 / std::sqrt(2.0))}));

TEST(PeakShape, ResamplesAWideLineAndFindsItsSigma)
{
    auto s = GammaSpectrum(100, 20, {{1000.3, 4, 50000}});
    const Quantified q = Quantify(QuantifierConfiguration(qpmPeakShape, 1000, 4), *s);
    const TGammaQuantifierPeak& p = q.peaks.Peak[0];
    EXPECT_EQ(p.Status, gpsFound);
    EXPECT_EQ(p.Step, 2);
    EXPECT_EQ(p.ExpectedSigma, 2);
    // From 2 floor(984 / 2) - 6 = 978 to 2 ceil(1016 / 2) + 6 = 1022: 22 values of 2 channels.
    EXPECT_EQ(p.ValueCount, 22);
    EXPECT_DOUBLE_EQ(p.Position, (1000 - 978) / 2.0);
    // The filters widen the line a little; the sigma stays inside the accepted window.
    EXPECT_GT(p.Sigma, 0.9 * 2);
    EXPECT_LT(p.Sigma, 1.5 * 2);
    double values = 0;
    for (int i = 0; i < p.ValueCount; ++i)
        values += p.Values[i];
    EXPECT_NEAR(values, SteppedIntegral(*s, 978, 1022), 1e-6);
    EXPECT_GT(p.NetArea, 1.96 * p.NetUncertainty);
}

TEST(PeakShape, ANarrowLineIsCopiedChannelByChannel)
{
    auto s = GammaSpectrum(100, 20, {{500.5, 1.5, 20000}});
    const Quantified q = Quantify(QuantifierConfiguration(qpmPeakShape, 500, 1.5f), *s);
    const TGammaQuantifierPeak& p = q.peaks.Peak[0];
    EXPECT_EQ(p.Step, 1);
    EXPECT_EQ(p.ExpectedSigma, 1.5);
    // floor(500 - 6) - 3 = 491 to ceil(506) + 3 = 509.
    EXPECT_EQ(p.ValueCount, 509 - 491);
    EXPECT_EQ(p.Values[0], s->Channel[491]);
    EXPECT_EQ(p.Values[17], s->Channel[508]);
    EXPECT_DOUBLE_EQ(p.Position, 500 - 491);
}

TEST(QuantifierLimits, TrapezoidAndGrossRegionsTakeTheirLimitFromTheirOwnSums)
{
    // Trapezoid over a flat background: the limit solves L = 1.96 sqrt(L + 2 B).
    auto flat = GammaSpectrum(100, 50, {});
    Quantified q = Quantify(QuantifierConfiguration(qpmTrapezoid, 662, 4), *flat);
    const double B = 50 * 2 * (5.12 - 2.56) * 4;
    const double L = (3.8416 + std::sqrt(3.8416 * 3.8416 + 4 * 3.8416 * 2 * B)) / 2;
    EXPECT_EQ(q.peaks.Peak[0].Status, gpsNotSignificant);
    EXPECT_EQ(q.peaks.Peak[0].NetArea, std::lround(L));
    EXPECT_EQ(q.peaks.Peak[0].NetUncertainty, -1);
    TResult r = q.results[1].Result;
    EXPECT_EQ(r.MeanValue, 0);
    EXPECT_EQ(r.Deviation, 0);
    EXPECT_EQ(r.Minimum, -5);
    EXPECT_DOUBLE_EQ(r.Maximum, std::lround(L) / 100.0 / kEfficiency / 0.5);

    // An empty gross region: below one count, the limit is that count.
    auto empty = GammaSpectrum(100, 0, {});
    q = Quantify(QuantifierConfiguration(2, 662, 4), *empty);
    EXPECT_EQ(q.peaks.Peak[0].Status, gpsNotSignificant);
    EXPECT_EQ(q.peaks.Peak[0].ValueCount, 0);
    EXPECT_DOUBLE_EQ(q.results[1].Result.Maximum, 1 / 100.0 / kEfficiency / 0.5);

    // Peak shape without a line: the limit from the counts at the peak's centre.
    q = Quantify(QuantifierConfiguration(qpmPeakShape, 662, 4), *flat);
    const TGammaQuantifierPeak& p = q.peaks.Peak[0];
    EXPECT_NE(p.Status, gpsFound);
    const double v = p.Values[std::lround(p.Position)];
    const double c = 3.29 * std::sqrt(v) + 9;
    EXPECT_DOUBLE_EQ(q.results[1].Result.Maximum,
                     5 * std::nearbyint(c / 2 + std::sqrt(c * c / 4 - v)) / 100 / kEfficiency /
                         0.5);
    EXPECT_EQ(q.results[1].Result.Minimum, -double(p.Status));
}

struct StatusCase
{
    const char* name;
    std::uint8_t peakMode;
    std::uint16_t energy;
    float width;
    double background;
    std::vector<MkbGammaLine> lines;
    std::uint8_t status;
};

class QuantifierStatus : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(QuantifierStatus, NamesWhyAPeakWasRefused)
{
    const StatusCase& c = GetParam();
    auto s = GammaSpectrum(100, c.background, c.lines);
    const Quantified q = Quantify(QuantifierConfiguration(c.peakMode, c.energy, c.width), *s);
    EXPECT_EQ(q.peaks.Peak[0].Status, c.status) << c.name;
    EXPECT_EQ(q.results.size(), 2u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuantifierStatus,
    ::testing::Values(
        StatusCase{"energy 0", qpmPeakShape, 0, 4, 10, {}, gpsOutsideSpectrum},
        StatusCase{"energy 0, gross", 2, 0, 4, 10, {}, gpsOutsideSpectrum},
        StatusCase{"no width", qpmTrapezoid, 662, 0, 10, {}, gpsOutsideSpectrum},
        StatusCase{"width not a number", qpmPeakShape, 662, NAN, 10, {}, gpsOutsideSpectrum},
        StatusCase{"negative width", 2, 662, -3, 10, {}, gpsOutsideSpectrum},
        StatusCase{"window below channel 0", qpmPeakShape, 10, 4, 10, {}, gpsOutsideSpectrum},
        StatusCase{"trapezoid below channel 0", qpmTrapezoid, 15, 4, 10, {}, gpsOutsideSpectrum},
        StatusCase{"window past the end", qpmPeakShape, 4090, 4, 10, {}, gpsOutsideSpectrum},
        StatusCase{
            "a dip, no maximum", qpmPeakShape, 662, 4, 1000, {{662, 4, -20000}}, gpsNoMaximum},
        StatusCase{
            "line twice as wide", qpmPeakShape, 662, 4, 10, {{662, 8, 50000}}, gpsSigmaMismatch},
        // The line's shape is right, but every smoothed value is negative (corrupt counts):
        // no net area is left, which is not a found peak.
        StatusCase{"no net area", qpmPeakShape, 662, 4, -1000, {{662, 4, 3000}}, gpsNotSignificant},
        StatusCase{"weak line", qpmPeakShape, 662, 4, 1000, {{662, 4, 150}}, gpsNotSignificant}));

TEST(QuantifierActivity, NoValidResultWhereItCannotBeComputed)
{
    auto s = GammaSpectrum(100, 0, {{662, 4, 1e5}});
    TSpectrometerConfiguration noIntensity = QuantifierConfiguration(2, 662, 4, 0);
    TSpectrometerConfiguration noEfficiency = QuantifierConfiguration(2, 662, 4);
    noEfficiency.CalibrationConstants[3] = 0;
    TSpectrometerConfiguration nanEfficiency = QuantifierConfiguration(2, 662, 4);
    nanEfficiency.CalibrationConstants[3] = NAN;
    for (const auto& config : {noIntensity, noEfficiency, nanEfficiency}) {
        const Quantified q = Quantify(config, *s);
        EXPECT_EQ(q.peaks.Peak[0].Status, gpsFound);
        EXPECT_EQ(q.results[1].Result.Specifier, kSpecNoResult);
        EXPECT_EQ(q.results[1].Result.Maximum, 0);
    }
    s->SampleTime = 0;
    EXPECT_EQ(Quantify(QuantifierConfiguration(2, 662, 4), *s).results[1].Result.Specifier,
              kSpecNoResult);
}

TEST(QuantifierPeakList, AtMostSevenPeaksEachEntryResetPerCall)
{
    auto s = GammaSpectrum(100, 10, {{662, 4, 1e5}});
    TSpectrometerConfiguration config = QuantifierConfiguration(qpmPeakShape, 662, 4);
    config.PeakList.Size = 9;
    for (auto& peak : config.PeakList.Peak)
        peak = config.PeakList.Peak[0];
    Quantified q = Quantify(config, *s);
    EXPECT_EQ(q.count, 8);
    EXPECT_EQ(q.results.size(), 8u);
    EXPECT_EQ(q.peaks.Size, 7);
    EXPECT_EQ(q.results[0].Result.Specifier, kSpecCountRate);

    // The same list object used again for a peak that cannot be evaluated: nothing of the
    // earlier evaluation stays.
    config.PeakList.Size = 1;
    config.PeakList.Peak[0].Energy = 0;
    q.results.clear();
    q.count = QuantifyGammaSpectrum(kGammaFormat, kGammaRevision, config, *s, q.peaks, q.results);
    EXPECT_EQ(q.count, 2);
    EXPECT_EQ(q.peaks.Size, 1);
    EXPECT_EQ(q.peaks.Peak[0].ValueCount, 0);
    EXPECT_EQ(q.peaks.Peak[0].Values, TGammaQuantifierPeak{}.Values);
    EXPECT_EQ(q.peaks.Peak[0].Sigma, 0);

    config.PeakList.Size = 0;
    q = Quantify(config, *s);
    EXPECT_EQ(q.count, 1);
    EXPECT_EQ(q.peaks.Size, 0);
}

TEST(CoreGammaLog, ScalesPotassiumAndAddsAnApiNodeWithoutValue)
{
    TComponentResultList results(4);
    results[3].Result = {25000, 10, 20000, 30000, kSpecPlain};
    EXPECT_EQ(CalculateCoreGammaLog(results), 5);
    ASSERT_EQ(results.size(), 5u);
    EXPECT_DOUBLE_EQ(results[3].Result.MeanValue, 2.5);
    EXPECT_DOUBLE_EQ(results[3].Result.Minimum, 2);
    EXPECT_DOUBLE_EQ(results[3].Result.Maximum, 3);
    EXPECT_EQ(results[3].Result.Deviation, 10);
    EXPECT_EQ(results[4].Result.Specifier, kSpecNoResult);

    TComponentResultList twoPeaks(3);
    EXPECT_EQ(CalculateCoreGammaLog(twoPeaks), 0);
    EXPECT_TRUE(twoPeaks.empty());
}

} // namespace
