/*
 * Turns the region sums, clipboard counts and calibration constants of a spectrum into result
 * entries, with one evaluation for each of four measuring modes. Each subtracts a weighted
 * background from a gross count and compares the net count with a limit L. A net count above L is
 * converted and reported with its uncertainty; otherwise L itself is converted and marked with -1.
 * Entries are appended in a fixed order, which in the radioactive aerosol mode also depends on the
 * revision.
 */
#include "evaluation/aerosol_modes.h"

#include "core/model/debug_output.h"
#include "evaluation/spectrometer_results.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Marks a limit in place of an uncertainty. An exact comparison is enough, since the marker is
// passed on unchanged and a root divided by a positive net count cannot be -1.
constexpr double kBelowLimit = -1;
constexpr double kHoursPerYear = 8760;
constexpr double kMicro = 1000000;
constexpr double kTherapyScale = 60000000;

double sampleMinutes(const TSpectrum& spectrum)
{
    // A sample time of 90 gives 1.5. Zero or less counts as one minute, which keeps the later
    // divisions by the time finite.
    return spectrum.SampleTime > 0 ? spectrum.SampleTime / 60.0 : 1.0;
}

double constant(const TAlphaInput& input, int index)
{
    return double(input.Configuration.CalibrationConstants[std::size_t(index)]);
}

double sum(const TAlphaInput& input, int region)
{
    // The sum is a double before any subtraction, so a net count can fall below zero whatever
    // integer type the sums have.
    return double(input.S[std::size_t(region)]);
}

double clipBoard(const TAlphaInput& input, int index)
{
    return double(input.Spectrum.ClipBoard[std::size_t(index)]);
}

// A value with its relative uncertainty, written as mode 2 writes its nodes: Deviation in
// percent; a limit (or a value of 0 or less) with Deviation -1, Maximum the value, Minimum 0.
TResult PercentNode(double value, double relative)
{
    TResult r;
    r.MeanValue = value;
    if (relative == kBelowLimit || value <= 0) {
        r.Deviation = -1;
        r.Maximum = value;
        return r;
    }
    // A value of 50 with a relative uncertainty of 0.1 gives Deviation 10, Maximum 55 and Minimum
    // 45.
    r.Deviation = relative * 100;
    r.Maximum = value + relative * value;
    r.Minimum = value - relative * value;
    return r;
}

// The relative uncertainty of a value, in the value's unit; a limit stays marked as one.
double InUnit(double value, double relative)
{
    // For a value of 40, a relative 0.25 becomes 10, while the marker stays -1 instead of turning
    // into -40.
    return relative == kBelowLimit ? kBelowLimit : relative * value;
}

} // namespace

void EvaluateLonglivedAerosols(const TAlphaInput& input, TComponentResultList& results)
{
    const double K = TailingFactor(input.Configuration.CalibrationConstants[0]);
    const double k = constant(input, 1);
    const double d2 = constant(input, 2) / 100;
    const double d3 = constant(input, 3) / 100;
    const double z = constant(input, 8);
    const double tm = sampleMinutes(input.Spectrum);
    const double S0 = sum(input, 0), S1 = sum(input, 1), S2 = sum(input, 2);
    // An empty region counts as 1 in the limits only, so that they do not drop to zero with it.
    // The net counts and deviations use the real sums.
    const double S1q = S1 == 0 ? 1 : S1;
    const double S2q = S2 == 0 ? 1 : S2;
    const double exposureToDose = constant(input, 7) * kMicro / kHoursPerYear;

    // With k = 0.5, z = 3, S0 = 30 and S1 = 12 the net count is 24 and the limit 3 * 0.5 * 6 = 9.
    // The net count is reported, with a relative uncertainty of sqrt(39) / 24, about 0.26.
    double n = S0 - k * S1;
    double L = z * k * std::sqrt(3 * S1q);
    double relative = kBelowLimit;
    double N = L;
    if (n > L) {
        relative = std::sqrt(S0 + 3 * k * k * S1) / n;
        N = n;
    }
    const double alpha = K * N / tm / 3.6;
    results.push_back({PercentNode(alpha, relative), {}});
    results.push_back({PercentNode(constant(input, 5) * exposureToDose * alpha, relative), {}});

    const double B = input.Spectrum.TotalCountsBeta;
    n = B - (d3 + d2) * S2 - d2 * k * S1;
    L = z * std::sqrt(3 * d3 * d3 * S2q + 3 * d2 * d2 * S2q + 5 * d2 * d2 * k * k * S1q);
    // Reset for beta: without this a beta limit would carry the alpha value's uncertainty.
    relative = kBelowLimit;
    N = L;
    if (n > L) {
        // The count deviation relative to the net count (without the confidence factor).
        relative =
            std::sqrt(3 * d3 * d3 * S2 + B + 3 * d2 * d2 * S2 + 5 * d2 * d2 * k * k * S1) / n;
        N = n;
    }
    const double beta = K * N / tm / 3.6;
    results.push_back({PercentNode(beta, relative), {}});
    // The dose is the exposure times constants, so the same relative uncertainty holds for both.
    results.push_back({PercentNode(constant(input, 6) * exposureToDose * beta, relative), {}});
}

void EvaluateRadioactiveAerosols(const TAlphaInput& input, TComponentResultList& results)
{
    const std::uint32_t revision = input.Revision;
    const TSpectrometerConfiguration& config = input.Configuration;
    const double tm = sampleMinutes(input.Spectrum);
    const double S0 = sum(input, 0), S1 = sum(input, 1), S2 = sum(input, 2), S4 = sum(input, 4);
    const bool us = config.UnitScheme == kUnitSchemeUS;
    const bool compensated = config.DetectorType == 3 || config.DetectorType == 4;

    // Spill of Po-218 into the long-lived regions, measured from revision 10 when the
    // instrument's sums allow it.
    double k = TailingFactor(config.CalibrationConstants[8]);
    double v = 0;
    const double g = clipBoard(input, 2);
    const double d = clipBoard(input, 1) - g;
    if (revision >= 10 && g > 0 && d > 0) {
        const double c6 = constant(input, 6);
        k = c6 * d / g;
        // The variance of k, from the counting statistics of d and g. With c6 = 1, d = 100 and g =
        // 400, k is 0.25 and v is 0.0625 * (0.01 + 0.0025), about 0.00078. Without a measured k it
        // stays 0.
        v = c6 * c6 * (d / g) * (d / g) * (1 / d + 1 / g);
    }
    double b = 0;
    double Y = 0;
    // b * Y is the further background taken off beta, either a scaled clipboard count or a
    // constant rate times the minutes. Before revision 10 both are 0 and the terms vanish;
    // constant 14 is then a dose factor, used below revision 9.
    if (revision >= 10) {
        b = compensated ? constant(input, 14) : 1;
        Y = compensated ? clipBoard(input, 3) : constant(input, 14) * tm;
    }
    // Called once k is final, and before the other results so that its entries precede them.
    AppendEquilibriumValues(input, k, results);

    const double z = constant(input, 15);
    // At least 6 counts enter the limit. With S0 = 0, k = 0.5 and v = 0 it is z * sqrt(0.75 * 6),
    // about 2.12 * z, rather than 0.
    const double M = std::max(S0, 6.0);
    const double L = z * std::sqrt(k * (k + 1) * M + v * M * M);
    const double n = S4 + S1 - k * S0;
    double relative = kBelowLimit;
    double N = L;
    bool uranium = false;
    if (n > L) {
        relative = std::sqrt(S1 + S4 + k * k * S0) / n;
        N = n;
        const double longLived = S1 - k * S0;
        // True when almost the whole net count lies in S4: with S4 = 5000, a long-lived rest of 40
        // qualifies because 4000 < 5000. A value reported as a limit never gets here and stays
        // plain.
        uranium = longLived * 100 < S4 || longLived < L / 2;
    }
    const double alpha = constant(input, 0) * N / tm / 3.6;
    const double volume = clipBoard(input, 4);
    const auto average = [&](double exposure) {
        // A volume below 1 gives infinity instead of a division by zero or a meaningless average.
        return volume < 1 ? std::numeric_limits<double>::infinity() : exposure * 3600 / volume;
    };
    double alphaDose = 0;
    // Below revision 9 the dose factor is built from constants 12 and 14, and uranium changes only
    // the specifier. From revision 9 on, uranium also selects a different constant.
    if (revision < 9)
        alphaDose = constant(input, 12) * kMicro * constant(input, 14) * alpha / kHoursPerYear /
                    (us ? 10 : 1);
    else
        alphaDose = (uranium ? constant(input, 4) : constant(input, 12)) * alpha;
    const std::int32_t alphaSpecifier = uranium ? kSpecUraniumDose : kSpecPlain;
    AppendResult(results, alpha, InUnit(alpha, relative), alphaSpecifier);
    AppendResult(results, alphaDose, InUnit(alphaDose, relative), alphaSpecifier);
    if (revision >= 13)
        AppendResult(results, average(alpha), InUnit(average(alpha), relative), alphaSpecifier);

    const double B = input.Spectrum.TotalCountsBeta;
    const double p = constant(input, 9) / 100;
    const double q = constant(input, 10) / 100;
    const double w = constant(input, 11) / 100;
    const double m = p + q;
    double betaRelative = kBelowLimit;
    double betaN = 0;
    // Before revision 14, S0 is weighted with p * k and the limit leaves out the gross count B.
    // Later S0 is weighted like S2, and the limit is z times the deviation of the net count
    // itself.
    if (revision < 14) {
        const double j = p * k;
        const double S0q = S0 == 0 ? 1 : S0;
        const double S2q = S2 == 0 ? 1 : S2;
        const double net = B - m * S2 - j * S0 - b * Y;
        const double limit = z * std::sqrt(m * (m + 1) * S2q + j * (j + 1) * S0q + b * (b + 1) * Y);
        betaN = limit;
        if (net > limit) {
            betaRelative = std::sqrt(B + m * m * S2 + j * j * S0 + b * b * Y) / net;
            betaN = net;
        }
    } else {
        const double net = B - m * (S2 + S0) - b * Y;
        const double sigma = std::sqrt(B + m * m * (S2 + S0) + b * b * Y);
        betaN = z * sigma;
        // With no counts at all both sides are 0, the comparison fails, and sigma is not divided
        // by a zero net count.
        if (net > z * sigma) {
            betaRelative = sigma / net; // a count deviation, made relative
            betaN = net;
        }
    }
    const double beta = constant(input, 0) * betaN / tm / w / 3.6;
    const double betaDose = revision < 9 ? constant(input, 13) * kMicro * constant(input, 14) *
                                               beta / kHoursPerYear / (us ? 10 : 1)
                                         : constant(input, 13) * beta;
    AppendResult(results, beta, InUnit(beta, betaRelative), kSpecPlain);
    AppendResult(results, betaDose, InUnit(betaDose, betaRelative), kSpecPlain);
    if (revision >= 13)
        AppendResult(results, average(beta), InUnit(average(beta), betaRelative), kSpecPlain);
    DebugOutputFmt(QStringLiteral("SpecRevision: %d : %d"),
                   {revision, unsigned{config.CalculationMode}});
}

void EvaluateThoriumTherapy(const TAlphaInput& input, TComponentResultList& results)
{
    const double X = sum(input, 0) + sum(input, 1);
    const double Z = clipBoard(input, 0) + clipBoard(input, 1);
    const double W = clipBoard(input, 2);
    const double S2 = sum(input, 2);
    // 0.3164 is 0.5625 squared, rounded: the weight of the background difference in n, as it
    // enters a variance. F is thus the variance of what is subtracted from X.
    const double F = Z + (S2 + W) * 0.3164;
    const double m = constant(input, 3) * constant(input, 3) / 2;
    // Constant 3 must not be 0, as m is a divisor. With constant 3 = 2, m is 2, and Z + F = 24
    // gives L = 2 * (sqrt(25) + 1) = 12. Without any counts L is still 2 * m.
    const double L = m * (std::sqrt(2 * (Z + F) / m + 1) + 1);
    const double f = constant(input, 0) * kTherapyScale / constant(input, 2) / constant(input, 1);
    const double n = X - Z - (S2 - W) * 0.5625;
    if (n > L)
        AppendResult(results, n * f, std::sqrt(X + F) * f, kSpecPlain);
    else
        AppendResult(results, L * f, kBelowLimit, kSpecPlain);
    // Appended in either case, so the mode yields two entries. Its uncertainty is 0, not the limit
    // marker.
    AppendResult(results, 2 * L * f, 0, kSpecPlain);
}

void EvaluateActiniumTherapy(const TAlphaInput& input, TComponentResultList& results)
{
    const double a = constant(input, 4);
    const double u = constant(input, 5);
    const double S0 = sum(input, 0);
    const double S1 = sum(input, 1);
    const double f =
        constant(input, 0) * kTherapyScale / constant(input, 1) / constant(input, 2) / 4;
    // Grows with the square of S1, unlike the counting terms. With a = 0.5, u = 0.1, S0 = 200 and
    // S1 = 100 it is 100, the net count is 150 and its deviation sqrt(200 + 25 + 100), about 18,
    // before scaling by f.
    const double spread = (S1 * u) * (S1 * u);
    const double L = constant(input, 3) * std::sqrt(a * (a + 1) * S1 + spread);
    const double n = S0 - a * S1;
    if (n > L)
        AppendResult(results, n * f, f * std::sqrt(S0 + a * a * S1 + spread), kSpecPlain);
    else
        AppendResult(results, L * f, kBelowLimit, kSpecPlain);
    AppendResult(results, 3 * L * f, 0, kSpecPlain);
}
