/*
 * Turns a stored gamma spectrum into a result list: the dose or count rate first, then one
 * activity per used entry of the peak list. QuantifyGammaSpectrum computes where a line should lie
 * and how wide it should be, and the list's mode picks one of three searches, which leave status,
 * net area and uncertainty in the peak's entry. PeakResult converts these into an activity or an
 * upper limit. The searches receive positions and widths in unrounded ADC channels that still
 * include WindowOffset. CalculateCoreGammaLog works on the finished list, so it must run after the
 * quantification.
 */
#include "evaluation/gamma_quantifier.h"

#include "core/text/rounding.h"
#include "evaluation/dose_rate.h"
#include "evaluation/spectrum_filters.h"
#include "spectrometry/detector_efficiency.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Beyond this ADC position no window can lie inside a spectrum; it also keeps every position
// convertible to an integer.
constexpr double kFarPosition = 1 << 24;
constexpr int kMinPeakValues = 7;
constexpr std::size_t kPotassiumResult = 3;
constexpr int kCoreGammaLogQuantifierResults = 4;

// Leaves result untouched on failure, so a caller can preset the value that remains when a number
// does not fit.
bool ToInt32(double value, std::int32_t& result)
{
    std::int64_t rounded = 0;
    if (!TryRound(value, rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return false;
    result = static_cast<std::int32_t>(rounded);
    return true;
}

std::int32_t StoredChannels(const TSpectrumFormat& format)
{
    return std::clamp(format.StoredLength, 0, kMaxSpectrumChannels);
}

// Activity of n counts of the line, or none when efficiency, intensity or time do not allow one.
struct TActivityScale
{
    std::optional<double> PerCount;

    std::optional<double> of(double counts) const
    {
        if (!PerCount)
            return std::nullopt;
        return counts * *PerCount;
    }
};

TActivityScale ActivityScale(const TPeakListEntry& peak, const TSpectrometerConfiguration& c,
                             const TSpectrum& spectrum)
{
    const TEfficiencyCalibration efficiency{c.CalibrationConstants[3], c.CalibrationConstants[4],
                                            c.CalibrationConstants[5], c.CalibrationConstants[6]};
    const double eff = DetectorEfficiency(peak.Energy, efficiency);
    const double intensity = static_cast<double>(peak.Intensity) / 100;
    // The negated comparisons refuse NaN as well. Example: SampleTime 100, efficiency 0.05 and
    // intensity 40 percent give 1 / 100 / 0.05 / 0.4 = 0.5 per count.
    if (!(eff > 0) || !std::isfinite(eff) || !(intensity > 0) || spectrum.SampleTime < 1)
        return {};
    return {1.0 / spectrum.SampleTime / eff / intensity};
}

// Fills Values with the surroundings of the line so that the expected sigma is at most 2 values:
// wide peaks are summed in steps of half a sigma, narrow ones are copied channel by channel.
// ValueCount is assigned last, so a window that does not fit keeps the reset count, by which
// PeakShapeSearch refuses the entry.
void Resample(double x, double Wc, std::uint16_t o, const TSpectrumFormat& format,
              const TSpectrum& spectrum, TGammaQuantifierPeak& entry)
{
    const double s = Wc / 2;
    const double h = 4 * Wc;
    const std::int32_t M = StoredChannels(format);
    if (s > 1) {
        entry.Step = s;
        entry.ExpectedSigma = 2;
        // Example: x = 100 and Wc = 4 give s = 2, steps 42 to 58, d = 78, f = 122, Position 11 and
        // 22 values.
        const double lowSteps = std::floor((x - h) / s);
        const double highSteps = std::ceil((x + h) / s);
        const double d = s * lowSteps - 3 * s;
        const double f = s * highSteps + 3 * s;
        entry.Position = (x - d) / s;
        // Counted, not stepped until d reaches f: adding s again and again can drift past f.
        const auto count = static_cast<int>(highSteps - lowSteps) + 6;
        if (!(o <= d && f < M + o) || count > kQuantifierMaxValues)
            return;
        for (int i = 0; i < count; ++i) {
            const double from = d + i * s;
            if (!FractionalChannelSum(from, from + s, o, format, spectrum,
                                      entry.Values[static_cast<std::size_t>(i)]))
                return;
        }
        entry.ValueCount = count;
    } else {
        entry.Step = 1;
        entry.ExpectedSigma = Wc;
        // The range excludes i1. Example: x = 100.5, Wc = 1.5 and o = 10 give i0 = 81, i1 = 100,
        // Position 9.5 and 19 values.
        const auto i0 = static_cast<std::int32_t>(std::floor(x - h)) - o - 3;
        const auto i1 = static_cast<std::int32_t>(std::ceil(x + h)) - o + 3;
        entry.Position = x - o - i0;
        if (i0 < 0 || i1 >= M || i1 - i0 > kQuantifierMaxValues)
            return;
        for (std::int32_t i = i0; i < i1; ++i)
            entry.Values[static_cast<std::size_t>(i - i0)] =
                spectrum.Channel[static_cast<std::size_t>(i)];
        entry.ValueCount = i1 - i0;
    }
}

double Interpolate(const TFilterRow& v, int k, double p)
{
    const auto i = static_cast<std::size_t>(k);
    return v[i] + (p - k) * (v[i + 1] - v[i]);
}

// Recognises a peak by its inflection points: the second derivative is negative between them, and
// for a Gaussian they lie one sigma either side of the centre.
void PeakShapeSearch(TGammaQuantifierPeak& entry)
{
    const int n = entry.ValueCount;
    if (n < kMinPeakValues) {
        entry.Status = gpsOutsideSpectrum;
        return;
    }
    TFilterRow d{};
    ApplySavitzkyGolayFilter(kSecondDerivativeFilter, entry.Values, n, d);
    const auto at = [&](int i) { return d[static_cast<std::size_t>(i)]; };
    const int c = n / 2;
    if (at(c) >= 0) {
        entry.Status = gpsNoMaximum;
        return;
    }
    int l = c;
    while (l >= 1 && at(l) < 0)
        --l;
    int r = c;
    while (r < n - 1 && at(r) < 0)
        ++r;
    if (l < 1 || r >= n - 1) {
        entry.Status = gpsNoInflectionPoint;
        return;
    }
    // The neighbour towards the centre is negative and at(l) is not, so the divisor cannot be
    // zero. Example: at(l) = 3 and at(l + 1) = -1 put a at l + 0.75.
    const double a = l + at(l) / (at(l) - at(l + 1));
    const double b = r - at(r) / (at(r) - at(r - 1));
    entry.Sigma = (b - a) / 2;
    TFilterRow s{};
    ApplySavitzkyGolayFilter(kSmoothingFilter, entry.Values, n, s);
    const double B = std::max(Interpolate(s, l, a), 0.0);
    const double H = std::max(Interpolate(s, r - 1, b), 0.0);
    const double centre = (a + b) / 2;
    const double O = std::max(Interpolate(s, static_cast<int>(std::floor(centre)), centre), 0.0);

    const double q = entry.Sigma == 0 ? 0 : entry.Sigma / entry.ExpectedSigma;
    if (!(q > 0.9 && q < 1.5)) {
        entry.Status = gpsSigmaMismatch;
        return;
    }
    entry.Status = gpsNotSignificant;
    entry.NetUncertainty = -1;
    // Example: Sigma 2, O 100, B 60 and H 64 give 372.4, rounded up to 373; the uncertainty of
    // 35.7 becomes 36, and 373 exceeds 1.96 * 36, so the peak is found.
    if (!ToInt32(std::ceil(entry.Sigma * 4.9 * (O - (B + H) / 2)), entry.NetArea) ||
        entry.NetArea <= 0)
        return;
    if (!ToInt32(entry.Sigma * 1.56065 * std::sqrt(O + (B + H) / 4), entry.NetUncertainty))
        return;
    if (entry.NetArea > 1.96 * entry.NetUncertainty)
        entry.Status = gpsFound;
}

// The net counts a refused peak-shape peak would have needed, from the counts at its centre.
double PeakShapeLimit(const TGammaQuantifierPeak& entry)
{
    std::int64_t centre = -1;
    if (entry.ValueCount < 1 || !TryRound(entry.Position, centre) || centre < 0 ||
        centre >= entry.ValueCount)
        return 0;
    const double v = entry.Values[static_cast<std::size_t>(centre)];
    const double c = 3.29 * std::sqrt(v) + 9;
    std::int64_t half = 0;
    // c * c / 4 exceeds v for counts of zero or more, so the root is real. Example: v = 100 gives
    // c = 41.9 and a sum of 39.4, rounded to 39, hence a limit of 195.
    if (!TryRound(c / 2 + std::sqrt(c * c / 4 - v), half))
        return 0;
    return 5.0 * static_cast<double>(half);
}

// Trapezoid and gross region: the limit is the net area they state with status 5.
void TrapezoidSearch(double x, double Wc, std::uint16_t o, const TSpectrumFormat& format,
                     const TSpectrum& spectrum, TGammaQuantifierPeak& entry)
{
    double P = 0, Lb = 0, Rb = 0;
    if (!FractionalChannelSum(x - 2.56 * Wc, x + 2.56 * Wc, o, format, spectrum, P) ||
        !FractionalChannelSum(x - 5.12 * Wc, x - 2.56 * Wc, o, format, spectrum, Lb) ||
        !FractionalChannelSum(x + 2.56 * Wc, x + 5.12 * Wc, o, format, spectrum, Rb)) {
        entry.Status = gpsOutsideSpectrum;
        return;
    }
    // The two side regions together are as wide as the peak region, so their sum is the background
    // without scaling.
    const double B = Lb + Rb;
    const double net0 = P - B;
    const double L = 1.9208 * (std::sqrt(8 * B / 3.8416 + 1) + 1);
    entry.Status = gpsNotSignificant;
    entry.NetUncertainty = -1;
    // A net area below L is replaced by L itself, which PeakResult reports as the limit. Example:
    // B = 100 gives L = 29.7, so P = 150 is found with 50 net counts and uncertainty 47, while P =
    // 120 stores 30.
    if (!(net0 >= L)) {
        if (!ToInt32(L, entry.NetArea))
            entry.NetArea = 0;
        return;
    }
    if (ToInt32(net0, entry.NetArea) && ToInt32(3.8416 * std::sqrt(net0 + B), entry.NetUncertainty))
        entry.Status = gpsFound;
}

// Takes the whole sum around the line as the net area, with no background removed. Below one count
// the preset area of 1 remains and serves as the limit.
void GrossSearch(double x, double Wc, std::uint16_t o, const TSpectrumFormat& format,
                 const TSpectrum& spectrum, TGammaQuantifierPeak& entry)
{
    double v = 0;
    if (!FractionalChannelSum(x - 2.56 * Wc, x + 2.56 * Wc, o, format, spectrum, v)) {
        entry.Status = gpsOutsideSpectrum;
        return;
    }
    entry.Status = gpsNotSignificant;
    entry.NetArea = 1;
    entry.NetUncertainty = -1;
    if (v >= 1 && ToInt32(v, entry.NetArea) && ToInt32(std::sqrt(v), entry.NetUncertainty))
        entry.Status = gpsFound;
}

TResult PeakResult(const TGammaQuantifierPeak& entry, std::uint8_t peakMode,
                   const TActivityScale& scale)
{
    if (!scale.PerCount)
        return kNoValidResult;
    TResult r;
    if (entry.Status == gpsFound) {
        const double A = *scale.of(entry.NetArea);
        const double U = *scale.of(entry.NetUncertainty);
        r.MeanValue = A;
        r.Minimum = A - U;
        r.Maximum = A + U;
        r.Deviation = 100 * U / A;
        return r;
    }
    double limit = 0;
    if (peakMode == qpmPeakShape)
        limit = PeakShapeLimit(entry);
    else if (entry.Status == gpsNotSignificant)
        limit = entry.NetArea;
    // A refused peak carries its limit as Maximum and the negated status code as Minimum.
    r.Maximum = *scale.of(limit);
    r.Minimum = -static_cast<double>(entry.Status);
    return r;
}

} // namespace

double QuantifierChannel(double energyKeV, const TSpectrometerConfiguration& configuration,
                         const TSpectrumFormat& format)
{
    const TSpectrometerConfiguration& c = configuration;
    // The square and cube are kept in single precision; using double would shift positions
    // slightly. A RefVoltage of zero yields infinity or NaN, which QuantifyGammaSpectrum turns
    // into gpsOutsideSpectrum.
    const auto e = static_cast<float>(energyKeV);
    const float e2 = e * e;
    const float e3 = e2 * e;
    const double voltage = static_cast<double>(c.Ecal3 * e3) + static_cast<double>(c.ECal2 * e2) +
                           static_cast<double>(c.EnergyGain) * energyKeV +
                           static_cast<double>(c.EnergyOffset);
    return voltage * ChannelCountFromCode(c.ADCResolution) / format.RefVoltage;
}

// Channel n covers n up to n + 1, and a channel cut by a or b counts by the part covered. Example:
// with no offset, a = 10.25 and b = 12.5 add 0.75 of channel 10, all of 11 and half of 12. sum is
// written only on success.
bool FractionalChannelSum(double a, double b, std::uint16_t windowOffset,
                          const TSpectrumFormat& format, const TSpectrum& spectrum, double& sum)
{
    if (!(std::fabs(a) < kFarPosition && std::fabs(b) < kFarPosition) || b < a)
        return false;
    const auto first = static_cast<std::int32_t>(std::floor(a)) - windowOffset;
    const auto last = static_cast<std::int32_t>(std::floor(b)) - windowOffset;
    if (last >= StoredChannels(format) || first < 0)
        return false;
    const auto channel = [&](std::int32_t i) {
        return static_cast<double>(spectrum.Channel[static_cast<std::size_t>(i)]);
    };
    if (first == last) {
        sum = (b - a) * channel(first);
        return true;
    }
    // With a whole a the first term is zero, and the loop, starting at ceil(a), counts that
    // channel in full.
    double total = (std::ceil(a) - a) * channel(first) + (b - std::floor(b)) * channel(last);
    for (auto i = static_cast<std::int32_t>(std::ceil(a)) - windowOffset; i < last; ++i)
        total += channel(i);
    sum = total;
    return true;
}

int QuantifyGammaSpectrum(std::uint64_t formatWord, std::uint32_t revision,
                          const TSpectrometerConfiguration& configuration,
                          const TSpectrum& spectrum, TGammaQuantifierResultList& peaks,
                          TComponentResultList& results)
{
    const TSpectrumFormat format = DecodeSpectrumFormat(formatWord);
    TResult rate;
    rate.MeanValue = DoseRateFromSpectrum(revision, format, configuration, spectrum,
                                          spectrum.SampleTime, rate.Specifier);
    rate.Minimum = rate.MeanValue;
    rate.Maximum = rate.MeanValue;
    results.push_back({rate, {}});

    const TTOVRPeakList& list = configuration.PeakList;
    const TCalibrationConstants& c = configuration.CalibrationConstants;
    const std::uint16_t o = configuration.WindowOffset;
    peaks.Size = list.usedCount();
    for (int k = 0; k < peaks.Size; ++k) {
        const TPeakListEntry& peak = list.Peak[static_cast<std::size_t>(k)];
        TGammaQuantifierPeak& entry = peaks.Peak[static_cast<std::size_t>(k)];
        entry = {};
        const double E = peak.Energy;
        const double x = QuantifierChannel(E, configuration, format);
        const double W = static_cast<double>(c[0]) + static_cast<double>(c[1]) * E +
                         static_cast<double>(c[2]) * E * E;
        // Scales the width from energy to channels: W = 20 at E = 662 and x = 331 gives 10. With E
        // = 0 the quotient is infinite or NaN, and the next test discards it.
        const double Wc = x * W / E;
        // No energy, no width or no position: there is no window to evaluate.
        if (E == 0 || !(Wc > 0) || !(std::fabs(x) + 8 * Wc < kFarPosition)) {
            entry.Status = gpsOutsideSpectrum;
        } else if (list.Mode == qpmPeakShape) {
            Resample(x, Wc, o, format, spectrum, entry);
            PeakShapeSearch(entry);
        } else if (list.Mode == qpmTrapezoid) {
            TrapezoidSearch(x, Wc, o, format, spectrum, entry);
        } else {
            GrossSearch(x, Wc, o, format, spectrum, entry);
        }
        // Refused peaks are pushed too, so peak k stays paired with result k + 1 of this call.
        results.push_back(
            {PeakResult(entry, list.Mode, ActivityScale(peak, configuration, spectrum)), {}});
    }
    return peaks.Size + 1;
}

// Expects the rate and three peaks; a different count empties the list and yields 0. The last peak
// is rescaled, so 20000 becomes 2, and a fifth entry without a valid result is added. Deviation is
// left alone because it is a percentage of the mean.
int CalculateCoreGammaLog(TComponentResultList& results)
{
    if (results.size() != kCoreGammaLogQuantifierResults) {
        results.clear();
        return 0;
    }
    TResult& potassium = results[kPotassiumResult].Result;
    if (potassium.Specifier != kSpecNoResult) {
        potassium.MeanValue *= 0.0001;
        potassium.Minimum *= 0.0001;
        potassium.Maximum *= 0.0001;
    }
    results.push_back({kNoValidResult, {}});
    return 5;
}
