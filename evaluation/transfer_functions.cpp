/*
 * Evaluates the calibration curves in double precision from float coefficients, and inverts the
 * regulator ones. The forward functions let NaN and infinity through for readings a curve cannot
 * take, by way of ExpOrInfinity and LnOrNonFinite, whereas the inverse reduces each such case to
 * NaN. No state is kept between calls.
 */
#include "evaluation/transfer_functions.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kHyperbolicZeroDivisor = 1e12;
// Largest argument whose exponential is a finite double.
constexpr double kMaxExpArgument = 709.782712893384;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double quadratic(double c0, double c1, double c2, double x)
{
    return c2 * x * x + c1 * x + c0;
}

} // namespace

double ExpOrInfinity(double x)
{
    if (std::isnan(x))
        return kNaN;
    return x > kMaxExpArgument ? kInfinity : std::exp(x);
}

double LnOrNonFinite(double x)
{
    if (x > 0)
        return std::log(x);
    // NaN fails both comparisons and so leaves here as NaN, together with the negative numbers.
    return x == 0 ? -kInfinity : kNaN;
}

std::optional<double> SensorTransferValue(std::uint8_t transferFunction,
                                          const TCalibrationCoefficients& a, double x)
{
    const double a0 = double(a[0]), a1 = double(a[1]), a2 = double(a[2]);
    switch (transferFunction) {
    case tfLinear:
        return a1 * x + a0;
    case tfQuadratic:
        return quadratic(a0, a1, a2, x);
    case tfExponential:
        return a1 * ExpOrInfinity(a2 * x) + a0;
    case tfLogarithmic:
        return a2 * LnOrNonFinite(a1 * x) + a0;
    case tfHyperbolic: {
        const double divisor = a1 * x + a0;
        // Only an exact zero is replaced: a0 = -4, a1 = 2 and x = 2 give divisor 0, and a2 = 3
        // then yields 3e-12.
        return a2 / (divisor == 0 ? kHyperbolicZeroDivisor : divisor);
    }
    default:
        return std::nullopt;
    }
}

double CharacteristicValue(std::uint8_t transferFunction, const TCalibrationCoefficients& cal,
                           double x)
{
    const double c0 = double(cal[0]), c1 = double(cal[1]), c2 = double(cal[2]);
    switch (transferFunction) {
    case tfLinear:
        return c1 * x + c0;
    case tfQuadratic:
        return quadratic(c0, c1, c2, x);
    case tfExponential:
        return c1 * ExpOrInfinity(c2 * x) + c0;
    case tfLogarithmic:
        // Here the offset c0 belongs inside the logarithm, unlike in the sensor function, where a0
        // is added outside.
        return c1 * LnOrNonFinite(c2 * x + c0);
    default:
        return 0;
    }
}

double CharacteristicInverse(std::uint8_t transferFunction, const TCalibrationCoefficients& cal,
                             double result)
{
    const double c0 = double(cal[0]), c1 = double(cal[1]), c2 = double(cal[2]);
    double volts = kNaN;
    switch (transferFunction) {
    case tfLinear:
        volts = (result - c0) / c1;
        break;
    case tfQuadratic:
        if (c2 == 0) {
            volts = (result - c0) / c1; // the curve is a line
        } else {
            const double b = c1 / c2;
            const double radicand = b * b / 4 - (c0 - result) / c2;
            // The positive root picks the larger solution. For c0 = 1, c1 = 2, c2 = 1 and result
            // 4, b is 2, the radicand 4 and the voltage 1.
            volts = radicand >= 0 ? -b / 2 + std::sqrt(radicand) : kNaN;
        }
        break;
    case tfExponential:
        volts = LnOrNonFinite((result - c0) / c1) / c2;
        break;
    case tfLogarithmic:
        volts = (ExpOrInfinity(result / c1) - c0) / c2;
        break;
    default:
        break;
    }
    // Divisions by a zero coefficient above are not tested one by one; their infinity or NaN is
    // caught here.
    return std::isfinite(volts) ? volts : kNaN;
}
