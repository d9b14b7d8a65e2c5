#pragma once
// The calibration curves that turn a component's raw reading into its physical value.
//
// A curve that cannot be evaluated for one reading (the logarithm of a non-positive number, an
// exponential out of range, a division by zero) yields a non-finite value for that reading
// alone: the track stores it as -5 and the rest of the file is read as usual. Floating point is
// never allowed to trap; the checks are explicit.

#include <array>
#include <cstdint>
#include <optional>

// TransferFunction numbers of sensors, I2C channels and regulator characteristics.
constexpr std::uint8_t tfLinear = 0;
constexpr std::uint8_t tfQuadratic = 1;
constexpr std::uint8_t tfExponential = 2;
constexpr std::uint8_t tfLogarithmic = 3;
constexpr std::uint8_t tfHyperbolic = 4; // sensors and I2C channels only

using TCalibrationCoefficients = std::array<float, 4>;

// Sensor transfer function with coefficients A0..A3: linear A1 x + A0, quadratic
// A2 x² + A1 x + A0, exponential A1 exp(A2 x) + A0, logarithmic A2 ln(A1 x) + A0, hyperbolic
// A2 / (A1 x + A0) with a zero divisor counted as 1e12. No value for an unknown function.
std::optional<double> SensorTransferValue(std::uint8_t transferFunction,
                                          const TCalibrationCoefficients& a, double x);

// Regulator characteristic with Cal0..Cal3: linear Cal1 x + Cal0, quadratic
// Cal2 x² + Cal1 x + Cal0, exponential Cal1 exp(Cal2 x) + Cal0, logarithmic
// Cal1 ln(Cal2 x + Cal0); 0 for an unknown function.
double CharacteristicValue(std::uint8_t transferFunction, const TCalibrationCoefficients& cal,
                           double x);

// The voltage whose characteristic value is `result` (the rising branch of a quadratic); NaN
// when no such voltage exists or the function is unknown.
double CharacteristicInverse(std::uint8_t transferFunction, const TCalibrationCoefficients& cal,
                             double result);

// exp and ln with the failure cases made explicit: exp of a too large argument is +infinity,
// ln of 0 is -infinity, ln of a negative number or NaN is NaN.
double ExpOrInfinity(double x);
double LnOrNonFinite(double x);
