// The Savitzky-Golay filters against a quadratic, where both are exact.

#include "evaluation/spectrum_filters.h"

#include <gtest/gtest.h>

namespace {

// The second derivative of a i² + b i + c is 2a = 1.5 everywhere, so one expected value serves all
// inner points.
TEST(SavitzkyGolay, OnAQuadraticGiveTwiceItsLeadingCoefficientAndItself)
{
    const double a = 0.75, b = -3, c = 40;
    TFilterRow y{};
    for (int i = 0; i < kFilterRowLength; ++i)
        y[i] = a * i * i + b * i + c;
    for (int count : {7, 13, 24, 30}) {
        TFilterRow second{}, smooth{};
        // Stale values show that the filter also writes the zeros at the edges.
        second.fill(99);
        ApplySavitzkyGolayFilter(kSecondDerivativeFilter, y, count, second);
        ApplySavitzkyGolayFilter(kSmoothingFilter, y, count, smooth);
        const int n = std::min(count, kFilterRowLength);
        for (int j = 0; j < kFilterRowLength; ++j) {
            // The window reaches three values to each side; with 7 values only j = 3 has a full
            // one.
            const bool inside = j >= 3 && j <= n - 4;
            EXPECT_NEAR(second[j], inside ? 2 * a : 0, 1e-12) << count << " at " << j;
            EXPECT_NEAR(smooth[j], inside ? y[j] : 0, 1e-12) << count << " at " << j;
        }
    }
}

TEST(SavitzkyGolay, FewerThanSevenValuesGiveZeros)
{
    TFilterRow y{};
    y.fill(5);
    TFilterRow out{};
    // The ones must be cleared although no window fits.
    out.fill(1);
    ApplySavitzkyGolayFilter(kSmoothingFilter, y, 6, out);
    EXPECT_EQ(out, TFilterRow{});
}

} // namespace
