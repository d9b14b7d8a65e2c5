/*
 * Fits polynomials by least squares, and power laws and slopes through a fixed point besides.
 * PolyFit tabulates the powers of x, has BuildNormalEquations reduce them to a square system,
 * solves that through GaussJordan and GaussJordan2, and rates the fit from its residuals. PowerFit
 * takes logarithms and becomes a two-term PolyFit, while SlopeThroughPoint has a closed formula
 * and needs no system. Nothing is kept between calls; short inputs and singular systems end in
 * exceptions.
 */
#include "spectrometry/curve_fit.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kSingular2 = "Error in GaussJordan2: matrix is singular";

void RequirePoints(std::span<const double> X, std::span<const double> Y, int n)
{
    // A negative n is tested first, because the cast would turn it into a huge size.
    if (n < 0 || X.size() < static_cast<std::size_t>(n) || Y.size() < static_cast<std::size_t>(n))
        throw std::out_of_range("Fewer values than points to fit");
}

void RequireSquare(const TFitMatrix& A, std::size_t rhs, int n)
{
    const auto size = static_cast<std::size_t>(n);
    // Larger containers are accepted; the elimination then works on the leading n rows and
    // columns.
    if (n < 1 || A.size() < size || rhs < size)
        throw std::out_of_range("Gauss-Jordan system smaller than its order");
    for (std::size_t i = 0; i < size; ++i)
        if (A[i].size() < size)
            throw std::out_of_range("Gauss-Jordan system smaller than its order");
}

[[noreturn]] void Singular(const char* message, bool& Failed)
{
    // The flag is set before the throw, so a caller that catches the exception still finds it.
    Failed = true;
    throw EMathError(message);
}

} // namespace

void BuildNormalEquations(const TFitMatrix& Design, std::span<const double> Y, TFitMatrix& A,
                          TFitVector& B, int NPoints, int NTerms)
{
    const auto terms = static_cast<std::size_t>(std::max(NTerms, 0));
    A.assign(terms, TFitVector(terms, 0.0));
    B.assign(terms, 0.0);
    for (std::size_t i = 0; i < terms; ++i) {
        // The matrix is symmetric, so half is summed and mirrored. With two terms, x = 1, 2, 3 and
        // y = 2, 4, 6 give A = {3, 6; 6, 14} and B = {12, 28}, solved by 0 and 2.
        for (std::size_t j = 0; j <= i; ++j) {
            double sum = 0;
            for (int k = 0; k < NPoints; ++k)
                sum += Design.at(k).at(i) * Design.at(k).at(j);
            A[i][j] = sum;
            A[j][i] = sum;
        }
        double sum = 0;
        for (int k = 0; k < NPoints; ++k)
            sum += Y[static_cast<std::size_t>(k)] * Design.at(k).at(i);
        B[i] = sum;
    }
}

void GaussJordan2(TFitMatrix& A, TFitVector& Rhs, TPivotBook& Book, int N, bool& Failed)
{
    RequireSquare(A, Rhs.size(), N);
    const auto n = static_cast<std::size_t>(N);
    // A counter is -1 until its column has served as pivot, 0 after that, and above 0 when the
    // column comes up twice.
    Book.Counter.assign(n, -1);
    Book.Rounds.clear();
    // Kept from round to round: when nothing is left to pivot on, the previous position comes up
    // again and its column counter shows the matrix singular.
    std::size_t row = 0;
    std::size_t column = 0;
    for (std::size_t round = 0; round < n; ++round) {
        double largest = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (Book.Counter[j] == 0)
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                if (Book.Counter[k] > 0)
                    Singular(kSingular2, Failed);
                // The largest remaining element of the whole matrix becomes the pivot, which keeps
                // rounding errors small. Zeros never exceed `largest`, so an exhausted matrix
                // leaves row and column as they were.
                if (Book.Counter[k] < 0 && std::fabs(A[j][k]) > largest) {
                    largest = std::fabs(A[j][k]);
                    row = j;
                    column = k;
                }
            }
        }
        ++Book.Counter[column];
        Book.Rounds.emplace_back(static_cast<int>(row), static_cast<int>(column));
        if (row != column) {
            // Swapping rows brings the pivot onto the diagonal. The right side must move along to
            // keep each equation whole; the order of the unknowns does not change.
            std::swap(A[row], A[column]);
            std::swap(Rhs[row], Rhs[column]);
        }
        const double pivot = A[column][column];
        if (pivot == 0 || !std::isfinite(pivot))
            Singular(kSingular2, Failed);
        // Writing 1 before the division leaves 1 / pivot here, so the inverse builds up in place
        // of the matrix: a pivot of 4 leaves 0.25.
        A[column][column] = 1;
        for (std::size_t k = 0; k < n; ++k)
            A[column][k] /= pivot;
        Rhs[column] /= pivot;
        for (std::size_t r = 0; r < n; ++r) {
            if (r == column)
                continue;
            // Saved before the element is cleared, since the row update below still needs it.
            const double factor = A[r][column];
            A[r][column] = 0;
            for (std::size_t k = 0; k < n; ++k)
                A[r][k] -= factor * A[column][k];
            Rhs[r] -= factor * Rhs[column];
        }
    }
}

void GaussJordan(TFitMatrix& A, const TFitVector& B, TFitVector& Solution, int N, bool& Failed)
{
    Failed = false;
    RequireSquare(A, B.size(), N);
    // B stays as it was because the solver works on a copy, whereas A ends up holding its inverse.
    TFitVector rhs(B.begin(), B.begin() + N);
    TPivotBook book;
    GaussJordan2(A, rhs, book, N, Failed);
    // The row swaps left the columns of the inverse exchanged; undoing them has to run from the
    // last round to the first. The solution itself needs no reordering.
    for (auto round = book.Rounds.rbegin(); round != book.Rounds.rend(); ++round) {
        const auto [row, column] = *round;
        if (row == column)
            continue;
        for (TFitVector& line : A)
            std::swap(line[static_cast<std::size_t>(row)], line[static_cast<std::size_t>(column)]);
    }
    // GaussJordan2 notices a repeated column only in the following round, so one repeated in the
    // last round is caught here. After a success each counter is 0.
    for (int counter : book.Counter)
        if (counter != 0)
            Singular("Error in GaussJordan: matrix is singular", Failed);
    Solution = std::move(rhs);
}

void PolyFit(std::span<const double> X, std::span<const double> Y, TFitVector& Coeffs, double& R,
             int NPoints, int NTerms)
{
    if (NTerms < 1)
        throw EMathError("PolyFit called with less than one term");
    if (NPoints < 2)
        throw EMathError("PolyFit called with less than two points");
    RequirePoints(X, Y, NPoints);
    const auto points = static_cast<std::size_t>(NPoints);
    const auto terms = static_cast<std::size_t>(NTerms);

    // Column 0 stays 1 for the constant term and each further column multiplies by x: x = 3 with
    // three terms gives 1, 3, 9.
    TFitMatrix design(points, TFitVector(terms, 1.0));
    for (std::size_t i = 0; i < points; ++i)
        for (std::size_t j = 1; j < terms; ++j)
            design[i][j] = design[i][j - 1] * X[i];

    TFitMatrix a;
    TFitVector b;
    BuildNormalEquations(design, Y, a, b, NPoints, NTerms);
    bool failed = false;
    TFitVector solution;
    GaussJordan(a, b, solution, NTerms, failed);
    Coeffs = solution;

    double sse = 0;
    double mean = 0;
    for (std::size_t i = 0; i < points; ++i) {
        double fitted = 0;
        for (std::size_t j = 0; j < terms; ++j)
            fitted += solution[j] * design[i][j];
        sse += (fitted - Y[i]) * (fitted - Y[i]);
        mean += Y[i];
    }
    mean /= NPoints;
    // Spread about the mean in two passes, exactly 0 for a constant y (which then gives R = 1);
    // the one-pass form can leave a rounding residue of either sign there.
    const auto [low, high] = std::minmax_element(Y.begin(), Y.begin() + NPoints);
    double syy = 0;
    if (*low != *high)
        for (std::size_t i = 0; i < points; ++i)
            syy += (Y[i] - mean) * (Y[i] - mean);
    // q is the share of the spread that the fit leaves unexplained: sse 1 and syy 4 give 0.25 and
    // R = 0.866. A q of 1 or more yields 0, which keeps the root real; R carries no sign for the
    // slope's direction.
    const double q = syy != 0 ? sse / syy : 0;
    R = q >= 1 ? 0 : std::sqrt(1 - q);
}

void PowerFit(std::span<const double> X, std::span<const double> Y, int N, float& A, float& B)
{
    if (N > kPowerFitMaxPoints)
        throw EMathError("PowerFit called with more than 33 points");
    RequirePoints(X, Y, std::max(N, 0));
    TFitVector u;
    TFitVector v;
    for (int i = 0; i < N; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Written as a negated comparison so that NaN is refused as well; the logarithms need
        // positive values.
        if (!(X[k] > 0) || !(Y[k] > 0))
            throw EMathError("PowerFit called with a value <= 0");
        u.push_back(std::log(X[k]));
        v.push_back(std::log(Y[k]));
    }
    TFitVector c;
    double r = 0;
    // ln y = ln A + B ln x is a straight line, so two terms suffice: (1, 3) and (2, 12) give B = 2
    // and A = 3. Fewer than two points make PolyFit throw.
    PolyFit(u, v, c, r, N, 2);
    A = static_cast<float>(std::exp(c[0]));
    B = static_cast<float>(c[1]);
}

bool SlopeThroughPoint(double X0, double Y0, std::span<const double> X, std::span<const double> Y,
                       int N, float& M)
{
    RequirePoints(X, Y, std::max(N, 0));
    double sxy = 0;
    double sxx = 0;
    for (int i = 0; i < N; ++i) {
        const auto k = static_cast<std::size_t>(i);
        sxy += (X[k] - X0) * (Y[k] - Y0);
        sxx += (X[k] - X0) * (X[k] - X0);
    }
    // Without points, or with every x equal to X0, no slope is defined and M keeps its value.
    // Otherwise, points (1, 2) and (2, 4) through the origin give 10 / 5 = 2.
    if (sxx == 0)
        return false;
    M = static_cast<float>(sxy / sxx);
    return true;
}
