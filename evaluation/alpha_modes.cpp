/*
 * Turns the channel sums of the alpha regions into rates, concentrations and energies, each a
 * value with an absolute uncertainty, where -1 marks the value as a detection limit.
 * NetCountCascade comes first: it strips the tails of higher regions from lower ones and tests
 * each net count against its limit. EvaluateRadonThoron scales those counts, while EvaluateProgeny
 * and AppendEquilibriumValues go through progenyValues, which takes radon from the cascade and
 * thoron straight from region 3. Revision and calculation mode select the variants, mainly through
 * withRegionOne. Results are appended without names, so the order of the append calls matters.
 */
#include "evaluation/alpha_modes.h"

#include "core/text/rounding.h"
#include "evaluation/calculator_formulas.h"
#include "evaluation/spectrometer_results.h"

#include <cmath>

namespace {

constexpr std::uint32_t kFirstHumidityRevision = 12;
constexpr std::uint32_t kFirstRegionOneRevision = 20;
constexpr double kBelowLimit = -1;
constexpr double kUSFactor = 0.027;
constexpr double kDistinctSlowConstant = 0.0000001;
constexpr double kHumidityReference = 10; // g/m³
constexpr double kSecondsPerMinute = 60;

// Equilibrium factors and decay constants of the progeny evaluation.
constexpr double kPo218Weight = 0.96;
constexpr double kPo214Weight = 1.23;
constexpr double kRadonEquilibrium = 5.56844;
constexpr double kPb212Decay = 0.001085757; // 1/s
constexpr double kBi212Decay = 0.001243152; // 1/s
constexpr double kOldThoronEquilibrium = 76;
constexpr double kThoronEquilibrium = 75.1;
constexpr double kActinonFactor = 0.0192;
constexpr double kDecisionQuantile = 1.645;

// A new pair starts as a detection limit of 0, so code that fills in only Value leaves it marked
// as a limit.
struct TResultPair
{
    double Value = 0;
    double Uncertainty = kBelowLimit;
};

double sampleSeconds(const TSpectrum& spectrum)
{
    // A sample time of 0 counts as one second, which keeps the divisions and the 1 - x term in
    // thoron away from zero.
    return spectrum.SampleTime > 0 ? double(spectrum.SampleTime) : 1.0;
}

double sampleMinutes(const TSpectrum& spectrum)
{
    // The fallback here is one minute, not the one second of sampleSeconds; a sample time of 600
    // gives 10.
    return spectrum.SampleTime > 0 ? spectrum.SampleTime / kSecondsPerMinute : 1.0;
}

double constant(const TAlphaInput& input, int index)
{
    return double(input.Configuration.CalibrationConstants[std::size_t(index)]);
}

// Region 1 and its tailing constants take part in modes 0, 1 and 4 from revision 20; mode 7
// uses the cascade without them.
bool withRegionOne(const TAlphaInput& input)
{
    return input.Revision >= kFirstRegionOneRevision &&
           input.Configuration.CalculationMode != smRadioactiveAerosols;
}

bool isUS(const TAlphaInput& input)
{
    return input.Configuration.UnitScheme == kUnitSchemeUS;
}

std::int64_t limitOf(double variance)
{
    // Two standard deviations, rounded down: a variance of 12 gives 2 * 3.46 = 6.93 and so a limit
    // of 6. The cascade keeps a count only when it is greater than this, so a count equal to the
    // limit is rejected.
    return Floor(2 * std::sqrt(variance));
}

TResultPair scaled(const TNetCount& count, double factor)
{
    // The cascade sets N to 0 for a rejected count, and then the limit is scaled in its place.
    // Otherwise sqrt(V) / N is the relative uncertainty: N = 96 and V = 103 at a factor of 0.1
    // give 9.6 with 1.01.
    if (count.N > 0) {
        const double value = double(count.N) * factor;
        return {value, value * std::sqrt(count.V) / double(count.N)};
    }
    return {double(count.L) * factor, kBelowLimit};
}

// Unit conversions and calibration factors apply to the value and to a real uncertainty; a
// detection limit stays marked as one.
TResultPair times(TResultPair pair, double factor)
{
    pair.Value *= factor;
    // The mark is compared exactly, so it has to arrive here as an unscaled -1.
    if (pair.Uncertainty != kBelowLimit)
        pair.Uncertainty *= factor;
    return pair;
}

// US units: pCi/L instead of Bq/m³.
TResultPair inUS(TResultPair pair)
{
    pair.Value *= kUSFactor;
    if (pair.Uncertainty > 0)
        pair.Uncertainty *= kUSFactor;
    return pair;
}

void append(TComponentResultList& results, const TResultPair& pair)
{
    // The specifier is plain even for a detection limit, so the -1 passed as uncertainty is what
    // tells the two apart.
    AppendResult(results, pair.Value, pair.Uncertainty, kSpecPlain);
}

double humidityFactor(const TAlphaInput& input, double seconds)
{
    if (input.Revision < kFirstHumidityRevision)
        return 1;
    // Entries 0 and 1 are treated as sums over the sample time, so dividing by the seconds gives
    // means. The thoron functions read entry 0 as a carried-over count instead.
    const double temperature = input.Spectrum.ClipBoard[0] / seconds;
    const double humidity = input.Spectrum.ClipBoard[1] / seconds;
    // The factor is 1 at the reference humidity and changes linearly from there: a constant of
    // 0.01 at 15 g/m³ gives 1.05.
    return constant(input, 8) * (AbsoluteHumidity(temperature, humidity) - kHumidityReference) + 1;
}

// `spill`: the share of Po-218 counted in the long-lived regions (mode 7; 0 elsewhere).
TResultPair radon(const TNetCountCascade& cascade, double c0, double minutes, double spill)
{
    const TNetCount& n0 = cascade.Po218;
    const TNetCount& n2 = cascade.Po214;
    TResultPair potential;
    // A rejected count has both N and V at 0, so a single surviving region supplies value and
    // uncertainty alone. A limit is reported only when both are rejected, and it is then taken
    // from the Po-214 region.
    if (n0.N == 0 && n2.N == 0) {
        potential = {double(n2.L) * kPo214Weight * c0 / minutes, kBelowLimit};
    } else {
        potential.Value =
            (kPo218Weight * double(n0.N) * (spill + 1) + kPo214Weight * double(n2.N)) * c0 /
            minutes;
        potential.Uncertainty =
            std::sqrt(kPo218Weight * kPo218Weight * n0.V + kPo214Weight * kPo214Weight * n2.V) *
            c0 / minutes;
    }
    return potential;
}

// Potential alpha energy of the thoron progeny before revision 20: the Po-212 region corrected
// for the decay of the count carried over from the last interval.
TResultPair oldThoron(const TAlphaInput& input, double c0, double minutes)
{
    const double x = std::exp(-kPb212Decay * minutes);
    // A negative carried count is taken as 0, which keeps the square roots below real.
    const double carried = std::max(0.0, double(input.Spectrum.ClipBoard[0]));
    const double s3 = double(input.S[3]);
    // The root is rounded down before doubling, unlike in limitOf: carried = 50 and x = 0.9 give
    // sqrt(90.5) = 9.51 and a limit of 18, not 19.
    const std::int64_t limit = 2 * Floor(std::sqrt(carried + x * x * carried));
    std::int64_t net = Ceil(s3 - carried * x);
    double variance = 0;
    // With the same numbers, 70 counts in region 3 leave a net of 25, which is above 18 and is
    // kept with a variance of 110.5.
    if (net > limit)
        variance = s3 + x * x * carried;
    else
        net = 0;
    const double q = 1000 * c0 / (minutes * minutes) / 0.64 / kPb212Decay * 7.804 / 6240;
    if (net > 0) {
        const double value = double(net) * q;
        return {value, value * std::sqrt(variance) / double(net)};
    }
    return {double(limit) * q, kBelowLimit};
}

TResultPair thoron(const TAlphaInput& input, double c0, double seconds)
{
    const double carried = input.Spectrum.ClipBoard[0];
    const double s3 = double(input.S[3]);
    const double x = std::exp(-kPb212Decay * seconds);
    const double f = c0 * kPb212Decay / 0.6406 / (1 - x);
    const double net = (s3 + carried * x) * f;
    const double sigma = f * std::sqrt(s3 + x * x * carried);
    const double limit = kDecisionQuantile * sigma;
    const double ratio = kBi212Decay / kPb212Decay;
    // The test uses unrounded values, unlike the cascade. With nothing carried over, 100 counts
    // give 100 f against a limit of 16.45 f and are kept, while 2 counts stay under 2.33 f and the
    // limit is reported.
    if (net > limit)
        return {net * ratio, sigma * ratio};
    return {limit * ratio, kBelowLimit};
}

TResultPair cluster(const TAlphaInput& input, double minutes)
{
    std::int64_t k = input.S[4];
    // Region 4 counts only if it reaches region 3: 25 against 20 keeps the full 25, while 25
    // against 30 becomes 0 and is returned as a limit.
    if (k < input.S[3])
        k = 0;
    if (k < 1)
        return {0, kBelowLimit};
    // Constant 8 is a cluster calibration here, whereas humidityFactor uses the same slot as the
    // humidity slope.
    const double factor = constant(input, 8) / minutes / kRadonEquilibrium;
    return {double(k) * factor, std::sqrt(double(k)) * factor};
}

} // namespace

double TailingFactor(float percent)
{
    // Converts a share of the whole into a ratio to the remainder: 20 % gives 0.2 / 0.8 = 0.25.
    // The constant has to stay below 100 %, where the divisor reaches zero.
    const double x = double(percent) / 100;
    return x / (1 - x);
}

// Works through regions 2, 1 and 0 in that order, because each step subtracts the tails of the
// regions already netted. A count at or below its limit is set to 0 with variance 0, so it takes
// nothing from the next region and adds no variance there. Region 3 is used as counted.
TNetCountCascade NetCountCascade(const TAlphaInput& input)
{
    // With region 1 off, its count and its factors are 0. N1 and its limit then come out as 0, and
    // the Po-218 step is left with region 0 less its share of region 3.
    const bool regionOne = withRegionOne(input);
    const auto s = [&](int i) { return double(input.S[std::size_t(i)]); };
    const double s1 = regionOne ? s(1) : 0;
    const double c = TailingFactor(input.Configuration.CalibrationConstants[3]);
    const double e = regionOne ? TailingFactor(input.Configuration.CalibrationConstants[4]) : 0;
    const double g = regionOne ? TailingFactor(input.Configuration.CalibrationConstants[5]) : 0;
    const double f = regionOne ? TailingFactor(input.Configuration.CalibrationConstants[6]) : 0;
    // Constant 7 is used directly as a ratio, not as a percentage through TailingFactor.
    const double ratio = constant(input, 7);
    const double tailOfS3 = 3 * s(3);

    TNetCountCascade r;
    // With c = 0.25, 16 counts in region 3 and 100 in region 2, h is 3, the limit 3, the net count
    // 96 and its variance 103.
    const double h = c * c * tailOfS3;
    r.Po214.L = limitOf(h);
    r.Po214.N = Ceil(s(2) - c * s(3));
    double b = 0;
    if (r.Po214.N > r.Po214.L) {
        r.Po214.V = s(2) + h;
        // Variance that the subtracted Po-214 tail brings into region 1: with g = 0.1 the numbers
        // above give 0.01 * (192 + 103) = 2.95.
        b = g * g * (2 * double(r.Po214.N) + r.Po214.V);
    } else {
        r.Po214.N = 0;
    }

    const double v1Base = b + e * e * tailOfS3;
    r.Region1.L = limitOf(v1Base);
    r.Region1.N = Ceil(s1 - g * double(r.Po214.N) - e * s(3));
    double a = 0;
    if (r.Region1.N > r.Region1.L) {
        r.Region1.V = s1 + v1Base;
        a = f * f * (2 * double(r.Region1.N) + r.Region1.V);
    } else {
        r.Region1.N = 0;
    }

    const double v0Base = a + ratio * ratio * tailOfS3;
    r.Po218.L = limitOf(v0Base);
    r.Po218.N = Ceil(s(0) - f * double(r.Region1.N) - ratio * s(3));
    if (r.Po218.N > r.Po218.L)
        r.Po218.V = s(0) + v0Base;
    else
        r.Po218.N = 0;

    // The sum is tested against a limit of its own, so radon can be rejected even where Po-218 or
    // Po-214 passed alone.
    r.Radon.L = limitOf(v0Base + h);
    // Signed overflow would be undefined behaviour, so the addition is checked and reported like a
    // count that is not a number.
    if (__builtin_add_overflow(r.Po218.N, r.Po214.N, &r.Radon.N))
        throw EInvalidOp("Invalid floating point operation: net count out of range");
    if (r.Radon.N > r.Radon.L)
        r.Radon.V = r.Po218.V + r.Po214.V;
    else
        r.Radon.N = 0;
    return r;
}

void EvaluateRadonThoron(const TAlphaInput& input, TComponentResultList& results)
{
    const double minutes = sampleMinutes(input.Spectrum);
    const double c0 = constant(input, 0);
    double c1 = constant(input, 1);
    if (c1 == c0)
        c1 = c0 + kDistinctSlowConstant;
    const double c2 = constant(input, 2);
    const double h = humidityFactor(input, sampleSeconds(input.Spectrum));
    const TNetCountCascade cascade = NetCountCascade(input);
    const double perMinute = 1 / minutes;
    const TResultPair pairs[] = {scaled(cascade.Po218, perMinute), scaled(cascade.Radon, perMinute),
                                 scaled(cascade.Region1, perMinute)};
    // The divisors follow the order of pairs: c0 for region 0, c1 for the radon sum, c2 for region
    // 1.
    const double calibration[] = {c0, c1, c2};
    for (std::size_t i = 0; i < std::size(pairs); ++i)
        append(results, withRegionOne(input) ? pairs[i] : times(pairs[i], h / calibration[i]));
}

namespace {

struct TProgenyValues
{
    TResultPair PotentialRadon;
    TResultPair EquilibriumRadon;
    TResultPair PotentialThoron;
    TResultPair EquilibriumThoron;
};

TProgenyValues progenyValues(const TAlphaInput& input, const TNetCountCascade& cascade,
                             double spill)
{
    const double minutes = sampleMinutes(input.Spectrum);
    const double c0 = constant(input, 0);
    const auto units = [&](const TResultPair& pair) { return isUS(input) ? inUS(pair) : pair; };
    TProgenyValues v;
    v.PotentialRadon = radon(cascade, c0, minutes, spill);
    // Only the equilibrium values are converted to US units; the potential values stay as
    // calculated.
    v.EquilibriumRadon = units(times(v.PotentialRadon, 1 / kRadonEquilibrium));
    // This is false in mode 7 at any revision, so that mode gets oldThoron and the old equilibrium
    // factor even from revision 20 on.
    const bool current = withRegionOne(input);
    v.PotentialThoron =
        current ? thoron(input, c0, sampleSeconds(input.Spectrum)) : oldThoron(input, c0, minutes);
    v.EquilibriumThoron =
        units(times(v.PotentialThoron, 1 / (current ? kThoronEquilibrium : kOldThoronEquilibrium)));
    return v;
}

} // namespace

void AppendEquilibriumValues(const TAlphaInput& input, double spill, TComponentResultList& results)
{
    const TProgenyValues v = progenyValues(input, NetCountCascade(input), spill);
    append(results, v.EquilibriumRadon);
    append(results, v.EquilibriumThoron);
}

void EvaluateProgeny(const TAlphaInput& input, TComponentResultList& results)
{
    const double minutes = sampleMinutes(input.Spectrum);
    const double c0 = constant(input, 0);
    const TNetCountCascade cascade = NetCountCascade(input);
    const auto units = [&](const TResultPair& pair) { return isUS(input) ? inUS(pair) : pair; };
    const TProgenyValues v = progenyValues(input, cascade, 0);
    const TResultPair& potentialRadon = v.PotentialRadon;
    const TResultPair& potentialThoron = v.PotentialThoron;
    const bool current = withRegionOne(input);

    append(results, v.EquilibriumRadon);
    append(results, v.EquilibriumThoron);
    const bool clusterMode = input.Configuration.CalculationMode == smUnattached && !current;
    // The early return leaves this case with three pairs, while the others end with five, so a
    // reader of the results must know mode and revision.
    if (clusterMode) {
        append(results, units(cluster(input, minutes)));
        return;
    }
    append(results, potentialRadon);
    append(results, potentialThoron);
    append(results, units(scaled(cascade.Region1, c0 * kActinonFactor / minutes)));
}
