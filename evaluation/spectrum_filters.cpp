/*
 * Slides a seven-value weighted sum along a row; fewer than seven values give only zeros.
 */
#include "evaluation/spectrum_filters.h"

#include <algorithm>

void ApplySavitzkyGolayFilter(const TSavitzkyGolayFilter& filter, const TFilterRow& values,
                              int count, TFilterRow& output)
{
    // Cleared before the values are read, so output must not be the input row.
    output.fill(0);
    const int n = std::min(count, kFilterRowLength);
    for (int j = 3; j <= n - 4; ++j) {
        double sum = 0;
        for (int i = -3; i <= 3; ++i)
            sum += filter.Coefficients[static_cast<std::size_t>(i + 3)] *
                   values[static_cast<std::size_t>(j + i)];
        output[static_cast<std::size_t>(j)] = sum / filter.Divisor;
    }
}
