/*
 * Turns a measured spectrum into a list of results: a gross, dose or count rate first, then one
 * node per peak. EvaluateNetPeakAreas subtracts a background taken from regions beside the peak.
 * EvaluateNaIPeaks converts energies to stored channels and hands them to IdeaPeakSearch or
 * TrapezoidPeakSearch, whose TPeakSearch it scales by time and efficiency. A peak that is refused
 * or too weak still gets its node, so the position in the list identifies the peak.
 */
#include "evaluation/net_peak_modes.h"

#include "core/text/rounding.h"
#include "evaluation/dose_rate.h"
#include "evaluation/spectrum_filters.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits the search window to 2 * D + 1 <= 30 values, hence D <= 14 and a peak width of at most 7
// channels.
constexpr int kIdeaRowLength = 30;
constexpr std::uint32_t kFirstWideNaIRevision = 8;
constexpr int kRegionsPerPeak = 3;
constexpr int kNetAreaPeaks = 3;

// Measuring time in seconds; 1 when the record gives none.
double Seconds(const TSpectrum& spectrum)
{
    // The result is used as a divisor, so it must stay positive.
    return spectrum.SampleTime > 0 ? spectrum.SampleTime : 1.0;
}

// The deviation is relative: value 200 with 5 percent gives the range 190 to 210.
TResult WithPercentDeviation(double value, double deviationPercent)
{
    TResult r;
    r.MeanValue = value;
    r.Deviation = deviationPercent;
    r.Maximum = value + deviationPercent * value / 100;
    r.Minimum = value - deviationPercent * value / 100;
    return r;
}

// The true value may lie anywhere from 0 to the limit, hence the range.
TResult DetectionLimit(double value)
{
    TResult r;
    r.MeanValue = value;
    r.Deviation = -1;
    r.Maximum = value;
    r.Minimum = 0;
    return r;
}

// The filter centred on stored channel `centre`; the caller keeps centre +- 3 inside the spectrum.
double FilterAt(const TSavitzkyGolayFilter& filter, const TSpectrum& spectrum, std::int32_t centre)
{
    double sum = 0;
    for (int i = -3; i <= 3; ++i)
        sum += filter.Coefficients[static_cast<std::size_t>(i + 3)] *
               spectrum.Channel[static_cast<std::size_t>(centre + i)];
    return sum / filter.Divisor;
}

// Linear interpolation of row `v` at position p between indices k and k + 1.
double Between(const std::array<double, kIdeaRowLength>& v, int k, double p)
{
    // Reads v[k + 1], so k must be at most kIdeaRowLength - 2.
    const auto i = static_cast<std::size_t>(k);
    return v[i] + (p - k) * (v[i + 1] - v[i]);
}

// Both ends are included and neither is checked; the caller does that. The 64-bit sum leaves room
// for many large channels.
std::int64_t SumRange(const TSpectrum& spectrum, std::int32_t first, std::int32_t last)
{
    std::int64_t sum = 0;
    for (std::int32_t i = first; i <= last; ++i)
        sum += spectrum.Channel[static_cast<std::size_t>(i)];
    return sum;
}

} // namespace

TPeakSearch IdeaPeakSearch(std::int32_t n, const TSpectrum& spectrum, std::int32_t m, double x)
{
    TPeakSearch refused;
    // Refusing NaN and large widths first keeps the conversion of 2 * x to an integer in range.
    if (!std::isfinite(x) || x < 0 || x > kIdeaRowLength)
        return refused;
    n = std::min(n, kMaxSpectrumChannels);
    // Half the window: x = 3 gives D = 6, 13 values with indices 0 to 12, and m at index 6.
    const auto D = static_cast<std::int32_t>(Ceil(2 * x));
    const int last = 2 * D; // index of the window's last value
    // A window that does not fit leaves a row of zeros, which has no minimum: refused at once.
    if (m - D - 3 < 0 || m + D + 3 >= n || 2 * D + 1 > kIdeaRowLength)
        return refused;
    std::array<double, kIdeaRowLength> v{};
    for (int i = 0; i <= last; ++i)
        v[static_cast<std::size_t>(i)] = FilterAt(kSecondDerivativeFilter, spectrum, m - D + i);
    const auto at = [&](int i) { return v[static_cast<std::size_t>(i)]; };

    int c = (2 * D + 1) / 2;
    // The second derivative is negative inside a peak. If it is not at the centre, one step left
    // is tried, then one step right. After a step left, c + 1 is the old centre, which is not
    // negative, so the left neighbour wins.
    if (at(c) >= 0) {
        if (c >= 1 && at(c - 1) < 0)
            --c;
        if (c + 1 <= last && at(c + 1) < 0)
            ++c;
    }
    if (at(c) >= 0)
        return refused;
    int l = c;
    while (l > 0 && at(l) < 0)
        --l;
    int r = c;
    while (r < last && at(r) < 0)
        ++r;
    // A sign change at the window's edge is not accepted: the peak must end inside the window on
    // both sides.
    if (l < 1 || r >= last)
        return refused;

    // The zero crossings are interpolated. With v[3] = 2 and v[4] = -6, gL = 3.25; with v[7] = -3
    // and v[8] = 1, gR = 7.75. Then w = 4.5 and K = 5.5. The divisors are positive because the
    // signs differ.
    const double gL = l + at(l) / (at(l) - at(l + 1));
    const double gR = r - at(r) / (at(r) - at(r - 1));
    const double w = gR - gL;
    const double K = (gL + gR) / 2;
    std::array<double, kIdeaRowLength> s{};
    for (int i = 0; i <= last; ++i)
        s[static_cast<std::size_t>(i)] = FilterAt(kSmoothingFilter, spectrum, m - D + i);
    // Smoothed heights at both crossings and at the middle; clipping at 0 keeps the square root
    // below real.
    const double B = std::max(Between(s, l, gL), 0.0);
    const double H = std::max(Between(s, r - 1, gR), 0.0);
    const double O = std::max(Between(s, static_cast<int>(std::floor(K)), K), 0.0);

    const double P = x == 0 ? 0 : w / x;
    // Written as a negation so that NaN is refused too; a width of 0 gives P = 0 and is refused
    // here.
    if (!(P >= 0.5 && P < 1.75))
        return refused;
    std::int64_t net = 0;
    std::int64_t u = 0;
    // For w = 4.5, O = 100, B = 60 and H = 40, net is 716.625 rounded up to 717 and u is 39; 717
    // exceeds 1.96 * 39, so the peak counts as found.
    if (!TryRound(std::ceil(w * 3.185 * (O - (B + H) / 2)), net) || net <= 0 ||
        !TryRound(w * 0.780325 * std::sqrt(O + (B + H) / 4), u) || !(net > 1.96 * u))
        return refused;
    return {0, net, u};
}

TPeakSearch TrapezoidPeakSearch(std::int32_t n, const TSpectrum& spectrum, std::int32_t lo,
                                std::int32_t hi)
{
    TPeakSearch refused;
    if (hi < lo)
        return refused;
    n = std::min(n, kMaxSpectrumChannels);
    const std::int32_t width = hi - lo + 1;
    const std::int32_t f = (width + 1) / 2; // ceil(width / 2)
    // Background channels per peak channel: width 5 gives f = 3 and e = 6 / 5 = 1.2. Dividing the
    // side counts by e scales them to the peak's width.
    const double e = 2.0 * f / width;
    if (lo - f < 0 || hi + f >= n)
        return refused;
    const double background = static_cast<double>(SumRange(spectrum, lo - f, lo - 1) +
                                                  SumRange(spectrum, hi + 1, hi + f)) /
                              e;
    const double gross = static_cast<double>(SumRange(spectrum, lo, hi));
    const double net0 = gross - background;
    // With e = 1 and a background of 100 the limit is about 20.8: a net of 20 is reported as limit
    // 21, a net of 150 as 150 with uncertainty 16. Without background the limit is 1.96 / e, not
    // 0.
    const double limit = (1.96 / e / 2) * (std::sqrt(4 * background * e / 1.96 * (e + 1) + 1) + 1);
    TPeakSearch found{0, 0, -1};
    if (net0 >= limit) {
        if (!TryRound(net0, found.Net) ||
            !TryRound(std::sqrt(net0 + background / e), found.Uncertainty))
            return refused;
    } else if (!TryRound(limit, found.Net)) {
        return refused; // a negative background: no limit can be stated
    }
    return found;
}

void EvaluateNetPeakAreas(const TSpectrum& spectrum, const TROIList& rois,
                          const TSpectrometerConfiguration& configuration,
                          TComponentResultList& results)
{
    const TCalibrationConstants& c = configuration.CalibrationConstants;
    const double t = Seconds(spectrum);
    const double n = spectrum.TotalCountsAlpha;
    TResult gross;
    // Below one count the node keeps its defaults, which avoids dividing by zero; 10000 counts
    // give 1 percent.
    if (n >= 1)
        gross = WithPercentDeviation(n * static_cast<double>(c[0]) / t, 100 * std::sqrt(n) / n);
    results.push_back({gross, {}});

    for (int p = 0; p < kNetAreaPeaks; ++p) {
        const auto region = [&](int k) -> const TROI& {
            return rois.List[static_cast<std::size_t>(kRegionsPerPeak * p + k)];
        };
        const TROI& left = region(0);
        const TROI& peak = region(1);
        const TROI& right = region(2);
        const auto sum = [&](const TROI& roi) {
            return static_cast<double>(SumChannels(roi.SpecChannelLo, roi.SpecChannelHi, spectrum));
        };
        const double nL = sum(left);
        const double nP = sum(peak);
        const double nR = sum(right);
        // Widths come from ADC channels, counts from stored ones. The left width runs from the
        // region's start to the peak's start, the right one from the peak's end to the region's
        // end.
        const double wL = peak.AdcChannelLo - left.AdcChannelLo;
        const double wR = right.AdcChannelHi - peak.AdcChannelHi;
        const double d = peak.AdcChannelHi - peak.AdcChannelLo + 1.0;
        double V = 0;
        double L = 0;
        double G = 0;
        // With nL = 200, nR = 300 and all widths 10, T = 250, V = 375 and L is about 38.7; nP =
        // 1000 then gives G = 750. Widths that are not positive leave all three at 0, which ends
        // as a limit of 0.
        if (wR > 0 && wL > 0 && d > 0) {
            const double T = d * (nL / wL + nR / wR) / 2;
            V = T + d * d * (nL / (wL * wL) + nR / (wR * wR)) / 4;
            L = 2 * std::sqrt(V);
            G = nP - T;
        }
        // L is not negative, so G is positive here and can be a divisor.
        if (L < G) {
            const double u = 2 * std::sqrt(nP + V);
            results.push_back(
                {WithPercentDeviation(G * static_cast<double>(c[3]) / t, 100 * u / G), {}});
        } else {
            results.push_back({DetectionLimit(L * static_cast<double>(c[3]) / t), {}});
        }
    }
}

void EvaluateNaIPeaks(std::uint64_t formatWord, std::uint32_t revision,
                      const TSpectrometerConfiguration& configuration, const TSpectrum& spectrum,
                      TComponentResultList& results)
{
    const TSpectrumFormat format = DecodeSpectrumFormat(formatWord);
    const double t = Seconds(spectrum);
    TResult rate;
    rate.MeanValue =
        DoseRateFromSpectrum(revision, format, configuration, spectrum, t, rate.Specifier);
    // No spread is calculated for the rate, so the range collapses to the value.
    rate.Minimum = rate.MeanValue;
    rate.Maximum = rate.MeanValue;
    results.push_back({rate, {}});

    const bool wide = revision >= kFirstWideNaIRevision;
    const TNaIPeakDefs& defs = configuration.NaIPeakDefs;
    for (const TNaIPeakDefEntry& def : defs.PeakDef) {
        const double E = def.Energy;
        // Starts as refused and stays so when an energy maps to a negative channel.
        TPeakSearch search;
        if (configuration.CalculationMode == smNaIIdea) {
            const std::int32_t m = EnergyToSpectrumChannel(E, revision, configuration, format);
            if (m >= 0) {
                const double x = wide ? m * def.Width * 2 / 1000.0 : m * def.Width / 2560.0;
                search = IdeaPeakSearch(format.StoredLength, spectrum, m, x);
            }
        } else {
            // Half the peak's width in energy: Energy 1000 and Width 10 give 25.6 from revision 8
            // on, and 5 before.
            const double h = wide ? E * def.Width * 2.56 / 1000 : E * def.Width / 2000;
            const std::int32_t lo = EnergyToSpectrumChannel(E - h, revision, configuration, format);
            const std::int32_t hi = EnergyToSpectrumChannel(E + h, revision, configuration, format);
            if (lo >= 0 && hi >= 0)
                search = TrapezoidPeakSearch(format.StoredLength, spectrum, lo, hi);
        }
        TResult node;
        if (search.Status == 0) {
            const double k =
                static_cast<double>(defs.ReferenceEfficiency) * def.Factor2 * def.Factor1 / 10000;
            const double net = static_cast<double>(search.Net);
            const double u = static_cast<double>(search.Uncertainty);
            const double value = net / t / k;
            const double du = u / t / k;
            // The trapezoid's -1 or an uncertainty rounded to 0 fails this test when k is
            // positive, and the value is then reported as a limit.
            if (du > 0 && net > 0) {
                node.MeanValue = value;
                node.Deviation = 100 * u / net;
                node.Minimum = value - du;
                node.Maximum = value + du;
            } else {
                node = DetectionLimit(value);
            }
        }
        results.push_back({node, {}});
    }
}
