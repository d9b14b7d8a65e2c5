// Polynomial, power-law and through-a-point fits against closed forms, and the errors raised
// where the elimination cannot go on.

#include "spectrometry/curve_fit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the fitting functions against data whose answer is known in closed form, and against
// input on which they must throw. The larger groups are tables: a struct holds one row, a
// parameterized fixture hands it to the test body, and the instantiation lists the rows. The
// single tests work out the expected result on their own, from sums or matrix products. Output
// arguments are often preloaded with marker values, so a result that was not written, or was
// written before an error, shows up.
struct PolynomialCase
{
    const char* name;
    // The size of this vector is also the number of terms handed to PolyFit.
    std::vector<double> coefficients; // c0, c1, ...
    std::vector<double> x;
};

class PolyFitRecovers : public ::testing::TestWithParam<PolynomialCase>
{
};

TEST_P(PolyFitRecovers, ExactPolynomialsWithRequalToOne)
{
    const PolynomialCase& c = GetParam();
    std::vector<double> y;
    for (double x : c.x) {
        double value = 0;
        // Horner's scheme from the highest coefficient down. The test comes before the decrement,
        // so the unsigned k still reaches 0 in the body and the loop then ends. For {3, -2} at x =
        // 4: 0 * 4 - 2 = -2, then -2 * 4 + 3 = -5.
        for (std::size_t k = c.coefficients.size(); k-- > 0;)
            value = value * x + c.coefficients[k];
        y.push_back(value);
    }
    std::vector<double> fitted;
    // Starts at a value the final check rejects, so PolyFit has to write it.
    double r = -1;
    PolyFit(c.x, y, fitted, r, static_cast<int>(c.x.size()),
            static_cast<int>(c.coefficients.size()));
    // PolyFit gets an empty vector and must size it itself. The assertion ends the test before the
    // loop could index past the end.
    ASSERT_EQ(fitted.size(), c.coefficients.size());
    // The tolerance is relative for large coefficients and falls to 1e-7 for a coefficient of 0;
    // for -12 it is 1.3e-6.
    for (std::size_t k = 0; k < fitted.size(); ++k)
        EXPECT_NEAR(fitted[k], c.coefficients[k], 1e-7 * (1 + std::fabs(c.coefficients[k])))
            << c.name << " c" << k;
    // Two rows have the same y at every x, which leaves no spread to explain; r has to be 1 for
    // them too.
    EXPECT_NEAR(r, 1.0, 1e-9) << c.name;
}

// Every row has at least as many distinct x as terms, so the polynomial is fully determined by its
// points.
INSTANTIATE_TEST_SUITE_P(
    Table, PolyFitRecovers,
    ::testing::Values(
        PolynomialCase{"line through two points", {3, -2}, {1, 4}},
        PolynomialCase{"constant", {7.25}, {0, 1, 2, 3}},
        PolynomialCase{"constant y with two terms: slope 0", {0.1, 0}, {1, 2, 3}},
        PolynomialCase{"quadratic", {1, -3, 0.5}, {-2, -1, 0, 1, 2, 5}},
        // Energy-calibration scale: large x, small high coefficients.
        PolynomialCase{"cubic in keV", {-12, 0.35, 2e-5, -1e-9}, {30, 120, 600, 1200, 2000, 2600}},
        PolynomialCase{"quartic", {2, -1, 0.5, -0.25, 0.125}, {-3, -2, -1, 0, 1, 2, 3}}));

TEST(PolyFit, TwoTermsGiveTheRegressionLineAndTheAbsolutePearsonR)
{
    const std::vector<double> x{1, 2, 3, 4, 5, 6};
    const std::vector<double> y{9.1, 7.2, 6.8, 4.1, 3.9, 1.2};
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
        sxy += x[i] * y[i];
    }
    // The normal equations for a line, solved by hand. Here the sums give (6 * 87 - 21 * 32.3) /
    // (6 * 91 - 21 * 21) = -156.3 / 105, about -1.4886, and the intercept is about 10.593.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    // Shares its numerator with the slope, so both have the same sign.
    const double pearson =
        (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
    ASSERT_LT(pearson, 0); // a falling line: R must still be positive

    std::vector<double> c;
    double r = 0;
    PolyFit(x, y, c, r, 6, 2);
    EXPECT_NEAR(c[0], intercept, 1e-12);
    EXPECT_NEAR(c[1], slope, 1e-12);
    EXPECT_NEAR(r, std::fabs(pearson), 1e-12);
}

TEST(PolyFit, UsesOnlyTheFirstNPoints)
{
    // The vectors are longer than the count passed in. The fourth point lies far off y = 1 + 2x
    // and would pull both coefficients away if it were read.
    const std::vector<double> x{0, 1, 2, 100};
    const std::vector<double> y{1, 3, 5, -1000};
    std::vector<double> c;
    double r = 0;
    PolyFit(x, y, c, r, 3, 2);
    EXPECT_NEAR(c[0], 1, 1e-12);
    EXPECT_NEAR(c[1], 2, 1e-12);
}

struct FitErrorCase
{
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    int points;
    int terms;
    // Only the beginning of the exception text has to match.
    const char* message;
};

class PolyFitErrors : public ::testing::TestWithParam<FitErrorCase>
{
};

TEST_P(PolyFitErrors, RaiseTheMathErrorWithItsMessage)
{
    const FitErrorCase& c = GetParam();
    std::vector<double> coeffs{42};
    double r = 42;
    // Caught by hand because the text is checked as well as the type. FAIL returns from the test,
    // so the check of r runs only after an error was caught.
    try {
        PolyFit(c.x, c.y, coeffs, r, c.points, c.terms);
        FAIL() << c.name << ": no error";
    } catch (const EMathError& e) {
        // With start position 0, rfind can match only at the very beginning: it returns 0 when the
        // text starts with the message and npos otherwise.
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
    }
    EXPECT_EQ(r, 42) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolyFitErrors,
    ::testing::Values(
        // The term check comes first.
        FitErrorCase{
            "no terms, one point", {1}, {1}, 1, 0, "PolyFit called with less than one term"},
        FitErrorCase{"one point", {1}, {1}, 1, 2, "PolyFit called with less than two points"},
        // Two identical x for three terms: the normal matrix is singular.
        FitErrorCase{"one x for a quadratic", {2, 2}, {1, 3}, 2, 3, "Error in GaussJordan"},
        // Every x 0: the normal matrix has one non-zero element.
        FitErrorCase{"all x zero", {0, 0, 0}, {1, 2, 3}, 3, 2, "Error in GaussJordan"}));

TEST(GaussJordan, SolvesWithFullPivotingAndInvertsInPlace)
{
    // The largest element sits off the diagonal, so rows are exchanged and the column order of
    // the inverse must be restored afterwards.
    TFitMatrix a{{1, 2, 9}, {4, 1, 0}, {2, 8, 3}};
    // GaussJordan overwrites a with the inverse, and both checks below need the matrix as it was.
    const TFitMatrix original = a;
    const TFitVector b{12, 5, 13};
    TFitVector x;
    // Set to the opposite of the expected value, so the call must write it.
    bool failed = true;
    GaussJordan(a, b, x, 3, failed);
    EXPECT_FALSE(failed);
    // Two independent checks per row: the original matrix times x gives b back, and the original
    // times the inverse gives the identity.
    for (int i = 0; i < 3; ++i) {
        double lhs = 0;
        for (int j = 0; j < 3; ++j)
            lhs += original[i][j] * x[j];
        EXPECT_NEAR(lhs, b[i], 1e-12) << "row " << i;
        for (int j = 0; j < 3; ++j) {
            double product = 0;
            for (int k = 0; k < 3; ++k)
                product += original[i][k] * a[k][j];
            EXPECT_NEAR(product, i == j ? 1 : 0, 1e-12) << i << "," << j;
        }
    }
}

TEST(GaussJordan, ZeroMatrixFailsBeforeDividingByItsPivot)
{
    TFitMatrix a{{0, 0}, {0, 0}};
    // One element although the system has two unknowns: finding it unchanged shows that x is
    // neither resized nor filled on failure.
    TFitVector x{5};
    bool failed = false;
    EXPECT_THROW(GaussJordan(a, {1, 1}, x, 2, failed), EMathError);
    // The flag is set before the exception leaves, so a caller that catches the error can still
    // read it.
    EXPECT_TRUE(failed);
    EXPECT_EQ(x, TFitVector{5});
}

TEST(PowerFit, RecoversAmplitudeAndExponent)
{
    std::vector<double> x, y;
    for (double e : {122.0, 344.0, 662.0, 1173.0, 1332.0, 2614.0}) {
        x.push_back(e);
        // In logarithms this is a straight line, ln y = ln 3.2 - 0.85 ln e, so the points lie on
        // the fitted model up to rounding.
        y.push_back(3.2 * std::pow(e, -0.85));
    }
    float a = 0, b = 0;
    PowerFit(x, y, static_cast<int>(x.size()), a, b);
    EXPECT_NEAR(a, 3.2f, 3.2e-5f);
    EXPECT_NEAR(b, -0.85f, 1e-6f);
}

struct PowerErrorCase
{
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    int n;
};

class PowerFitErrors : public ::testing::TestWithParam<PowerErrorCase>
{
};

TEST_P(PowerFitErrors, RaiseInsteadOfTakingTheLogarithm)
{
    const PowerErrorCase& c = GetParam();
    // Markers that must survive the throw: a and b are written only by a fit that succeeds.
    float a = 7, b = 8;
    EXPECT_THROW(PowerFit(c.x, c.y, c.n, a, b), EMathError) << c.name;
    EXPECT_EQ(a, 7) << c.name;
    EXPECT_EQ(b, 8) << c.name;
}

// The zero and the negative value have no real logarithm. NaN needs its own row because every
// ordering comparison with it is false, so a plain test for "<= 0" would let it pass. A single
// point cannot fix two parameters.
INSTANTIATE_TEST_SUITE_P(
    Table, PowerFitErrors,
    ::testing::Values(PowerErrorCase{"zero efficiency", {100, 200}, {0.1, 0}, 2},
                      PowerErrorCase{"negative energy", {-100, 200}, {0.1, 0.2}, 2},
                      PowerErrorCase{"NaN", {100, 200}, {std::nan(""), 0.2}, 2},
                      PowerErrorCase{"34 points", std::vector<double>(34, 2.0),
                                     std::vector<double>(34, 3.0), 34},
                      PowerErrorCase{"one point", {100}, {0.1}, 1}));

TEST(SlopeThroughPoint, IsTheLeastSquaresSlopeThroughTheAnchor)
{
    // y - 1 = 0.5 (x - 2) exactly, plus a symmetric disturbance that does not move the slope.
    const std::vector<double> x{0, 1, 3, 4};
    // The disturbance drops out because its products with x - 2 cancel: -2 * 0.1 + 1 * 0.1 - 1 *
    // 0.1 + 2 * 0.1 = 0. The slope stays 5 / 10 = 0.5.
    const std::vector<double> y{0 + 0.1, 0.5 - 0.1, 1.5 - 0.1, 2 + 0.1};
    float m = 0;
    ASSERT_TRUE(SlopeThroughPoint(2, 1, x, y, 4, m));
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 4; ++i) {
        sxy += (x[i] - 2) * (y[i] - 1);
        sxx += (x[i] - 2) * (x[i] - 2);
    }
    EXPECT_FLOAT_EQ(m, static_cast<float>(sxy / sxx));
}

TEST(SlopeThroughPoint, EveryXAtTheAnchorLeavesTheSlope)
{
    // With every x at the anchor the sum of squared distances is 0 and no slope is defined. The
    // function returns false and leaves m alone, and a count of 0 ends the same way.
    const std::vector<double> x{100, 100};
    const std::vector<double> y{1, 2};
    float m = 0.25f;
    EXPECT_FALSE(SlopeThroughPoint(100, 0, x, y, 2, m));
    EXPECT_EQ(m, 0.25f);
    EXPECT_FALSE(SlopeThroughPoint(100, 0, x, y, 0, m));
    EXPECT_EQ(m, 0.25f);
}

} // namespace
