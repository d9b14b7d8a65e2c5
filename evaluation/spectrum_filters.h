#pragma once
// 7-point quadratic Savitzky-Golay filters over a short row of values (at most 24): the second
// derivative finds a peak's inflection points, the smoothing its height and background. On
// y = a i^2 + b i + c the first gives 2a and the second y itself.

#include <array>

constexpr int kFilterRowLength = 24;
using TFilterRow = std::array<double, kFilterRowLength>;

struct TSavitzkyGolayFilter
{
    std::array<double, 7> Coefficients;
    double Divisor;
};

inline constexpr TSavitzkyGolayFilter kSecondDerivativeFilter{{5, 0, -3, -4, -3, 0, 5}, 42};
inline constexpr TSavitzkyGolayFilter kSmoothingFilter{{-2, 3, 6, 7, 6, 3, -2}, 21};

// Output j is the filter over values j-3..j+3 for j = 3..count-4; the first and last three
// outputs, and every output past count, are 0. At most 24 values are read.
void ApplySavitzkyGolayFilter(const TSavitzkyGolayFilter& filter, const TFilterRow& values,
                              int count, TFilterRow& output);
