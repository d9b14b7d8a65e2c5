/*
 * Calculates a calculator's formula from its source values and coefficients, then derives the
 * relative deviation and the specifier of the result. EvaluateCalculatorFormula first asks
 * formulaValue for the number and returns a default result if a division guard or an unknown
 * formula number leaves none. It then scans the specifiers of the sources and, depending on the
 * formula, propagates their deviations or marks a limit. AbsoluteHumidity serves formula 9 and the
 * humidity correction here, as well as the humidity factor in alpha_modes.cpp. The switches and
 * the table in calculator_configuration.cpp share the formula numbers and must be changed
 * together.
 */
#include "evaluation/calculator_formulas.h"

#include "evaluation/transfer_functions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

double sq(double x)
{
    return x * x;
}

// Value of a formula, or none where its division guard applies.
std::optional<double> formulaValue(std::uint8_t formula,
                                   const std::array<double, kCalcMaxSources>& x,
                                   const TCalcCoefficients& k)
{
    // Q of the radon formulas: correction for the absolute humidity of X1 (°C) and X2 (%).
    const auto humidityCorrection = [&x, &k]() {
        // Same linear form as humidityFactor in alpha_modes.cpp, but with the reference humidity
        // in k1 and the slope in k2; at the reference the correction is 1.
        return k[2] * (AbsoluteHumidity(x[1], x[2]) - k[1]) + 1;
    };
    switch (formula) {
    case 0:
        return k[0] * x[0] + k[1] * x[1] + k[2];
    case 1:
        return k[0] * x[0] * x[1] + k[1];
    case 2:
        // The guards compare with exactly 0, so a very small divisor still passes and gives a
        // large result.
        if (x[1] == 0)
            return std::nullopt;
        return k[0] * x[0] / x[1] + k[1];
    case 3:
        return k[0] * x[0] + k[1] * x[1] + k[2] * x[2] + k[3];
    case 4:
        return k[0] * x[0] * x[1] * x[2] + k[1];
    case 5:
        if (x[2] == 0)
            return std::nullopt;
        return k[0] * (x[0] * x[1]) / x[2] + k[1];
    case 6:
        if (x[1] == 0 || x[2] == 0)
            return std::nullopt;
        return k[0] * x[0] / (x[1] * x[2]) + k[1];
    case 7:
        if (x[2] == 0)
            return std::nullopt;
        return k[2] * (k[0] * x[0] + k[1] * x[1]) / x[2] + k[3];
    case 8: {
        // The sum itself is tested because its terms can cancel: 2 * 3 + (-1) * 6 is 0 although no
        // factor is.
        const double divisor = k[1] * x[1] + k[2] * x[2];
        if (divisor == 0)
            return std::nullopt;
        return k[0] * x[0] / divisor + k[3];
    }
    case 9:
        return AbsoluteHumidity(x[0], x[1]);
    case 10:
        if (k[0] == 0)
            return std::nullopt;
        // With a correction of 1, 50 cpm at a k0 of 5 cpm per kBq/m³ give 10 kBq/m³. Formulas 11
        // to 14 build on this same term.
        return humidityCorrection() * x[0] / k[0];
    case 11:
        if (k[0] == 0)
            return std::nullopt;
        return x[3] / (humidityCorrection() * x[0] / k[0]);
    case 12:
        if (k[0] == 0 || k[4] == 0)
            return std::nullopt;
        // The exponential term is the share that stays in the water and falls as X3 rises; k3 / k4
        // adds the air volume per water volume. At 0 °C with equal volumes the factor is 0.525 + 1
        // = 1.525.
        return x[0] * humidityCorrection() *
               (((0.425 * ExpOrInfinity(-0.05 * x[3]) + 0.1) * k[4] + k[3]) / k[4]) / k[0];
    case 13:
        if (k[0] == 0 || x[4] == 0)
            return std::nullopt;
        return (humidityCorrection() * x[0] / k[0]) * (k[3] * x[3] / x[4]);
    case 14:
        if (k[0] == 0 || k[4] == 0)
            return std::nullopt;
        return (humidityCorrection() * x[0] / k[0]) * k[3] / k[4];
    case 15:
        return k[0] * x[0] + k[1];
    default:
        // Formula numbers above 15 end here and are handled like a guarded division.
        return std::nullopt;
    }
}

// Sources in the divisor of formulas 2 and 5 to 8: below its limit there makes the result an
// above-limit value.
bool divisorBelowLimit(std::uint8_t formula, const TCalcSourceValues& s)
{
    const auto below = [&s](int i) {
        return s.Specifier[static_cast<std::size_t>(i)] == kSpecBelowLimit;
    };
    switch (formula) {
    case 2:
        return below(1);
    case 5:
    case 7:
        return below(2);
    case 6:
    case 8:
        return below(1) || below(2);
    default:
        return false;
    }
}

} // namespace

double AbsoluteHumidity(double temperature, double relativeHumidity)
{
    // Vapour pressure from a Magnus-type formula, turned into a density by the ideal gas law. The
    // result is in g/m³ for °C and percent: 20 °C and 50 % give about 8.6.
    return relativeHumidity * 6112.13 *
           ExpOrInfinity(17.5043 * temperature / (temperature + 241.2)) /
           ((temperature + 273.15) * 461.52);
}

TFormulaResult EvaluateCalculatorFormula(std::uint8_t formula, const TCalcSourceValues& sources,
                                         const TCalcCoefficients& k)
{
    const std::optional<double> value = formulaValue(formula, sources.X, k);
    if (!value)
        return {};

    // The clamp keeps a negative or oversized Count from running past the source arrays.
    const auto n = static_cast<std::size_t>(std::clamp(sources.Count, 0, kCalcMaxSources));
    bool uncertain = false; // some source carries a relative uncertainty
    bool limited = false;   // some source is below or above a limit
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t specifier = sources.Specifier[i];
        uncertain = uncertain || specifier == kSpecWithUncertainty;
        limited = limited || specifier == kSpecBelowLimit || specifier == kSpecAboveLimit;
    }

    const auto& x = sources.X;
    const auto& d = sources.Deviation;
    const double v = *value;
    // The value is final from here on; the switch below sets only the deviation and the specifier.
    TFormulaResult result{v, 0, kSpecPlain};
    const auto limitedResult = [&]() {
        result.Deviation = 0;
        // The divisor is tested first because it reverses the direction: if X1 in X0 / X1 is known
        // only to be below 5, then 100 / X1 is above 20.
        result.Specifier = divisorBelowLimit(formula, sources) ? kSpecAboveLimit
                           : limited                           ? kSpecBelowLimit
                                                               : kSpecPlain;
    };

    switch (formula) {
    case 0:
    case 3:
        // One uncertain source is enough for this branch, and it takes precedence over limits on
        // the other sources.
        if (uncertain) {
            // Sum of the source terms k_i X_i.
            double squares = 0;
            for (std::size_t i = 0; i < (formula == 0 ? 2u : 3u); ++i)
                squares += sq(k[i] * x[i] * d[i]);
            // The absolute deviations are added in squares and related to the whole value: terms
            // 20 at 10 % and 5 at 20 % give sqrt(4 + 1) / 25, about 0.089, if the constant is 0.
            result.Deviation = std::sqrt(squares) / v;
            result.Specifier = kSpecWithUncertainty;
        } else {
            limitedResult();
        }
        break;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
        if (uncertain) {
            double squares = 0;
            // All n sources enter here, so Count has to match the formula; a surplus source would
            // add its deviation without being part of the value.
            for (std::size_t i = 0; i < n; ++i)
                squares += sq(d[i]);
            // The offset k1 is taken as exact, so the deviation applies to v - k1 and is then
            // related to v: deviations of 0.03 and 0.04 with v = 12 and k1 = 2 give 0.05 * 10 /
            // 12, about 0.042.
            result.Deviation = (v - k[1]) * std::sqrt(squares) / v;
            result.Specifier = kSpecWithUncertainty;
        } else {
            limitedResult();
        }
        break;
    case 7:
    case 8:
        if (uncertain) {
            // Relative deviation of the linear pair (k0 X0 + k1 X1, or k1 X1 + k2 X2), combined
            // with the one of the remaining source.
            const std::size_t a = formula == 7 ? 0 : 1;
            const std::size_t b = a + 1;
            const std::size_t other = formula == 7 ? 2 : 0;
            // For terms of 30 and 40, each at 10 %, this is sqrt(9 + 16) / 70, about 0.071.
            const double r = std::sqrt(sq(k[a] * x[a] * d[a]) + sq(k[b] * x[b] * d[b])) /
                             (k[a] * x[a] + k[b] * x[b]);
            result.Deviation = (v - k[3]) * std::sqrt(sq(r) + sq(d[other])) / v;
            result.Specifier = kSpecWithUncertainty;
        } else {
            limitedResult();
        }
        break;
    // Absolute humidity stays a plain value without deviation, whatever the specifiers of
    // temperature and humidity are.
    case 9:
        break;
    case 10:
    case 12:
    case 13:
    case 14:
        if (limited) {
            result.Specifier = kSpecBelowLimit;
        } else {
            // X0 is a plain factor in these formulas, so its relative deviation carries over
            // unchanged; the other sources and the coefficients are taken as exact.
            result.Deviation = d[0];
            result.Specifier = kSpecWithUncertainty;
        }
        break;
    case 11:
        // The result is a quotient of X3 and the corrected X0, so both relative deviations
        // combine: 0.06 and 0.08 give 0.1. X0 is in the divisor, which is why its lower limit
        // turns into an upper one below.
        result.Deviation = std::sqrt(sq(d[0]) + sq(d[3]));
        result.Specifier = !limited                                  ? kSpecWithUncertainty
                           : sources.Specifier[0] == kSpecBelowLimit ? kSpecAboveLimit
                                                                     : kSpecBelowLimit;
        break;
    case 15:
        if (uncertain) {
            // Only the part k0 X0 carries the deviation: v = 12, k1 = 2 and 0.06 for X0 give 0.05.
            result.Deviation = (v - k[1]) * d[0] / v;
            result.Specifier = kSpecWithUncertainty;
        }
        break;
    default:
        break;
    }
    // A deviation relative to a value of 0 (or to a non-finite one) is undefined; the error bar
    // of such a value has no length anyway, so store 0 rather than NaN.
    if (!std::isfinite(result.Deviation))
        result.Deviation = 0;
    return result;
}
