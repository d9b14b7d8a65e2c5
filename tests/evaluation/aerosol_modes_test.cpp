// Modes 2, 7, 9 and 10 from region sums: their limits, the scale of their deviations, the
// uranium mark, the revisions that add results and the background of the beta counts.

#include "evaluation/aerosol_modes.h"
#include "evaluation/spectrometer_evaluation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds a spectrum and a configuration that each test fills before it calls an evaluation function
// directly. Results are read by position, so tests that evaluate more than once clear the list in
// between.
class AerosolModes : public ::testing::Test
{
protected:
    // Sets the mode in the shared configuration as a side effect. Sums left out of the braces are
    // zero: {0, 0, 0} gives six zeros.
    TAlphaInput Input(std::uint8_t mode, std::uint32_t revision, std::array<std::int64_t, 6> sums)
    {
        config.CalculationMode = mode;
        return TAlphaInput{*spectrum, sums, revision, config};
    }

    std::unique_ptr<TSpectrum> spectrum = [] {
        auto s = std::make_unique<TSpectrum>();
        // The rates below divide by these 10 minutes.
        s->SampleTime = 600; // 10 minutes
        return s;
    }();
    TSpectrometerConfiguration config;
    TComponentResultList results;
};

TEST_F(AerosolModes, ThoriumTherapyLimitSolvesItsQuadratic)
{
    config.CalibrationConstants = {2, 300, 60, 1.645f};
    spectrum->ClipBoard = {3, 4, 5, 0, 0, 0};
    // Background counts from the clipboard: Z = 3 + 4 and W = 5. The third region enters values
    // with weight 0.5625 and variances with its square, about 0.3164, so F = 7 + 5 * 0.3164 =
    // 8.582.
    const double Z = 7, W = 5, F = Z + (0 + W) * 0.3164;
    // Turns counts into the reported unit: 120000000 / 60 / 300 = 6666.67 per count.
    const double f = 2 * 60000000.0 / 60 / 300;
    EvaluateThoriumTherapy(Input(smThoriumTherapy, 7, {0, 0, 0}), results);
    ASSERT_EQ(results.size(), 2u);
    const double limit = results[0].Result.MeanValue / f;
    // The configuration holds floats. Widening the same float gives the number the evaluation
    // works with; a plain double 1.645 could differ by more than the tolerance.
    const double c3 = double{1.645f};
    // The limit stands on both sides, so putting it back in checks the root without repeating the
    // solution. With these counts it is about 7.99: 1.645 * sqrt(7.99 + 15.58) gives 7.99 again.
    EXPECT_NEAR(limit, c3 * std::sqrt(limit + Z + F), 1e-9);
    EXPECT_EQ(results[0].Result.Specifier, kSpecBelowLimit);
    EXPECT_DOUBLE_EQ(results[1].Result.MeanValue, 2 * limit * f);
    EXPECT_EQ(results[1].Result.Deviation, 0);

    // A clear signal: value and uncertainty from the net count.
    results.clear();
    EvaluateThoriumTherapy(Input(smThoriumTherapy, 7, {400, 100, 20}), results);
    // 500 - 7 - 15 * 0.5625 = 484.56 net counts, far above the limit of about 8, so a value with
    // its uncertainty is reported.
    const double n = 500 - Z - (20 - W) * 0.5625;
    EXPECT_DOUBLE_EQ(results[0].Result.MeanValue, n * f);
    // A fraction, not a percentage: about 22.7 / 484.6 = 0.047.
    EXPECT_NEAR(results[0].Result.Deviation, std::sqrt(500 + Z + (20 + W) * 0.3164) / n, 1e-12);
    EXPECT_EQ(results[0].Result.Specifier, kSpecWithUncertainty);
}

TEST_F(AerosolModes, ActiniumTherapyLimitAndValue)
{
    config.CalibrationConstants = {2, 300, 60, 3, 0.05f, 0.01f};
    const double a = double{0.05f}, u = double{0.01f};
    const double f = 2 * 60000000.0 / 300 / 60 / 4;
    EvaluateActiniumTherapy(Input(smActiniumTherapy, 7, {0, 0}), results);
    EXPECT_EQ(results[0].Result.MeanValue, 0);
    EXPECT_EQ(results[0].Result.Specifier, kSpecBelowLimit);
    // A limit of zero is told apart by a deviation of 1; the real limit further down has 0.
    EXPECT_EQ(results[1].Result.Deviation, 1); // a limit of 0

    results.clear();
    EvaluateActiniumTherapy(Input(smActiniumTherapy, 7, {1000, 400}), results);
    const double spread = (400 * u) * (400 * u);
    // a * (a + 1) * 400 = 21 and spread = 4 * 4 = 16, so L = 3 * sqrt(37), about 18.2 counts.
    const double L = 3 * std::sqrt(a * (a + 1) * 400 + spread);
    EXPECT_DOUBLE_EQ(results[0].Result.MeanValue, (1000 - a * 400) * f);
    // Here the uncertainty is read as the distance from value to maximum: f * sqrt(1000 + 1 + 16).
    EXPECT_NEAR(results[0].Result.Maximum - results[0].Result.MeanValue,
                f * std::sqrt(1000 + a * a * 400 + spread), 1e-9);
    EXPECT_DOUBLE_EQ(results[1].Result.MeanValue, 3 * L * f);
    EXPECT_EQ(results[1].Result.Deviation, 0);
}

TEST_F(AerosolModes, LonglivedDeviationsArePercentagesOfTheCountStatistics)
{
    // K = T(50 %) = 1, k = 0.1, d2 = 0.2, d3 = 0.3, dose coefficients, breathing rate, z = 2.
    config.CalibrationConstants = {50, 0.1f, 20, 30, 0, 1e-6f, 2e-6f, 8760, 2};
    spectrum->TotalCountsBeta = 5000;
    EvaluateLonglivedAerosols(Input(smLonglivedAerosols, 5, {1000, 200, 300}), results);
    ASSERT_EQ(results.size(), 4u);
    const double k = double{0.1f};
    const double n = 1000 - k * 200;
    // (1000 - 0.1 * 200) / 10 / 3.6 = 980 / 36, about 27.2.
    const double alpha = n / 10 / 3.6;
    EXPECT_NEAR(results[0].Result.MeanValue, alpha, 1e-9);
    // In percent, unlike the two therapy modes: 100 * sqrt(1006) / 980 is about 3.24.
    EXPECT_NEAR(results[0].Result.Deviation, 100 * std::sqrt(1000 + 3 * k * k * 200) / n, 1e-9);
    EXPECT_NEAR(results[1].Result.MeanValue, double{1e-6f} * 1e6 * 8760 * alpha / 8760, 1e-9);
    // The dose is the alpha value times constants, so its relative deviation is the same.
    EXPECT_EQ(results[1].Result.Deviation, results[0].Result.Deviation);

    // Beta: the confidence factor does not enter the deviation.
    const double d2 = double{20.0f} / 100, d3 = double{30.0f} / 100;
    // 5000 - 0.5 * 300 - 0.2 * 0.1 * 200 = 4846 net counts.
    const double betaNet = 5000 - (d3 + d2) * 300 - d2 * k * 200;
    const double variance =
        3 * d3 * d3 * 300 + 5000 + 3 * d2 * d2 * 300 + 5 * d2 * d2 * k * k * 200;
    // The variance is 81 + 5000 + 36 + 0.4 = 5117.4, which gives about 1.48 percent.
    EXPECT_NEAR(results[2].Result.Deviation, 100 * std::sqrt(variance) / betaNet, 1e-9);
    EXPECT_NEAR(results[2].Result.Maximum,
                results[2].Result.MeanValue * (1 + std::sqrt(variance) / betaNet), 1e-9);
    for (const auto& r : results)
        EXPECT_EQ(r.Result.Specifier, kSpecPlain);
}

TEST_F(AerosolModes, LonglivedReplacesAnEmptyRegionByOneOnlyInItsThresholds)
{
    config.CalibrationConstants = {50, 2, 0, 0, 0, 1, 1, 1, 1};
    // S1 = 0: the alpha threshold is z k sqrt(3 * 1) = 3.46; the net count 3 stays below it.
    EvaluateLonglivedAerosols(Input(smLonglivedAerosols, 5, {3, 0, 0}), results);
    // Refers into the list, so it must not be used after the clear() below.
    const TResult& alpha = results[0].Result;
    EXPECT_NEAR(alpha.MeanValue, 2 * std::sqrt(3.0) / 10 / 3.6, 1e-12);
    // Below the threshold the value is the threshold itself, the deviation is -1 and the interval
    // runs from 0 to the threshold.
    EXPECT_EQ(alpha.Deviation, -1);
    EXPECT_EQ(alpha.Minimum, 0);
    EXPECT_EQ(alpha.Maximum, alpha.MeanValue);
    // Above it, the deviation uses the true S1 = 0.
    results.clear();
    EvaluateLonglivedAerosols(Input(smLonglivedAerosols, 5, {16, 0, 0}), results);
    // 16 counts are above 3.46, and the result is 25 percent. An S1 of 1 would add 3 * 2 * 2 = 12
    // to the variance of 16.
    EXPECT_NEAR(results[0].Result.Deviation, 100 * std::sqrt(16.0) / 16, 1e-12);
}

// A firmware revision and the number of results it is expected to give.
struct RadioactiveCase
{
    std::uint32_t revision;
    std::size_t count;
};

class RadioactiveAerosolsAt : public AerosolModes,
                              public ::testing::WithParamInterface<RadioactiveCase>
{
};

TEST_P(RadioactiveAerosolsAt, GivesItsResultsWithFractionalDeviations)
{
    const RadioactiveCase& c = GetParam();
    config.CalibrationConstants = {1, 0, 0, 0, 3, 0, 0, 0, 0, 10, 20, 50, 2, 4, 0, 1.5f};
    spectrum->TotalCountsBeta = 20000;
    spectrum->ClipBoard = {0, 0, 0, 0, 0, 0}; // no air volume: the averages are infinite
    EvaluateRadioactiveAerosols(Input(smRadioactiveAerosols, c.revision, {100, 900, 50, 0, 40}),
                                results);
    ASSERT_EQ(results.size(), c.count);
    // Alpha: k = 0, n = S4 + S1 = 940, relative uncertainty sqrt(940) / 940 as a fraction.
    const TResult& alpha = results[2].Result;
    EXPECT_NEAR(alpha.MeanValue, 940 / 10.0 / 3.6, 1e-9);
    EXPECT_NEAR(alpha.Deviation, std::sqrt(940.0) / 940, 1e-12);
    EXPECT_EQ(alpha.Specifier, kSpecWithUncertainty);
    // From revision 13 on an average is inserted at index 4 and another follows at index 7. Beta
    // moves from 4 to 5, and the count grows from 6 to 8.
    const std::size_t beta = c.revision >= 13 ? 5 : 4;
    const double m = double{10.0f} / 100 + double{20.0f} / 100;
    // Revision 14 also subtracts the share of the first region: 20000 - 0.3 * 150 = 19955, against
    // 20000 - 0.3 * 50 = 19985 before.
    const double net = 20000 - m * (50 + (c.revision >= 14 ? 100 : 0));
    const double sigma = std::sqrt(20000 + m * m * (50 + (c.revision >= 14 ? 100 : 0)));
    // The 0.5 is the constant 50 taken as a percentage.
    EXPECT_NEAR(results[beta].Result.MeanValue, net / 10 / 0.5 / 3.6, 1e-9);
    EXPECT_NEAR(results[beta].Result.Deviation, sigma / net, 1e-9);
    if (c.revision >= 13) {
        EXPECT_TRUE(std::isinf(results[4].Result.MeanValue));
        EXPECT_TRUE(std::isinf(results[7].Result.MeanValue));
    }
}

// The three revisions lie around both changes: 12 before them, 13 with the averages, 14 with the
// added region.
INSTANTIATE_TEST_SUITE_P(Revisions, RadioactiveAerosolsAt,
                         ::testing::Values(RadioactiveCase{12, 6}, RadioactiveCase{13, 8},
                                           RadioactiveCase{14, 8}));

TEST_F(AerosolModes, RadioactiveAerosolsMarkTheUraniumDose)
{
    // Long-lived counts far below the unattributed region: the uranium coefficient c4 applies.
    config.CalibrationConstants = {1, 0, 0, 0, 3, 0, 0, 0, 0, 10, 20, 50, 2, 4, 0, 1};
    spectrum->TotalCountsBeta = 20000;
    EvaluateRadioactiveAerosols(Input(smRadioactiveAerosols, 9, {100, 5, 50, 0, 900}), results);
    const TResult& alpha = results[2].Result;
    const TResult& dose = results[3].Result;
    EXPECT_EQ(alpha.Specifier, kSpecUraniumDose);
    EXPECT_EQ(dose.Specifier, kSpecUraniumDose);
    // The 3 is the constant c4 set above.
    EXPECT_NEAR(dose.MeanValue, 3 * alpha.MeanValue, 1e-9);
    // The mark belongs to alpha and its dose; beta keeps the usual specifier.
    EXPECT_EQ(results[4].Result.Specifier, kSpecWithUncertainty); // beta
}

TEST_F(AerosolModes, RadioactiveAerosolsSubtractTheBetaBackgroundFromRevisionTen)
{
    // The region shares are 0 and the 100 percent leaves the counts undivided, so nothing but the
    // background can change the beta value.
    config.CalibrationConstants = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 30, 1};
    spectrum->TotalCountsBeta = 2000;
    spectrum->ClipBoard = {0, 0, 0, 11, 0, 0};
    // Sets the detector before Input() is built and clears the list, so index 4 is the beta result
    // of this evaluation.
    const auto betaAt = [&](std::uint32_t revision, std::uint8_t detector) {
        config.DetectorType = detector;
        results.clear();
        EvaluateRadioactiveAerosols(Input(smRadioactiveAerosols, revision, {0, 0, 0, 0, 0}),
                                    results);
        return results[4].Result.MeanValue * 10 * 3.6; // back to counts
    };
    // Revision 9 subtracts nothing; the two checks for revision 10 come to 1700 and 1670 counts.
    EXPECT_NEAR(betaAt(9, 1), 2000, 1e-9);
    EXPECT_NEAR(betaAt(10, 1), 2000 - 30 * 10, 1e-9); // c14 counts per minute, weight 1
    EXPECT_NEAR(betaAt(10, 3), 2000 - 30 * 11, 1e-9); // compensation: weight c14, sum 3
}

} // namespace
