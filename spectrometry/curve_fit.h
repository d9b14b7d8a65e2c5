#pragma once
// Least-squares fits for the gamma calibration tools: a polynomial through normal equations
// solved directly by Gauss-Jordan elimination with full pivoting (no iteration), a power law as
// a straight line in log-log space, and the slope of a line through a fixed point.
//
// Arithmetic is in doubles; results that the calibration records keep as singles are returned
// as float. Where the elimination cannot go on (a singular matrix, a zero pivot) or a fit has no
// meaning (a logarithm of a value <= 0), EMathError is raised with the reason; nothing is ever
// left to trap or to turn silently into NaN.

#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

class EMathError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using TFitMatrix = std::vector<std::vector<double>>;
using TFitVector = std::vector<double>;

// The most points PowerFit takes.
constexpr int kPowerFitMaxPoints = 33;

// Fits y = c0 + c1 x + ... + c(NTerms-1) x^(NTerms-1) through the first NPoints pairs. Writes
// NTerms coefficients and the correlation coefficient R (sqrt(1 - SSE/Syy), 1 for a constant y).
// Raises EMathError for NTerms < 1, NPoints < 2 and a singular system; std::out_of_range when X
// or Y hold fewer than NPoints values.
void PolyFit(std::span<const double> X, std::span<const double> Y, TFitVector& Coeffs, double& R,
             int NPoints, int NTerms);

// A[i][j] = sum over points of Design[k][i] Design[k][j]; B[i] = sum of Y[k] Design[k][i].
void BuildNormalEquations(const TFitMatrix& Design, std::span<const double> Y, TFitMatrix& A,
                          TFitVector& B, int NPoints, int NTerms);

// Pivot bookkeeping of one elimination: per column how often it was the pivot column minus one
// (-1 = never), and the (row, column) of the pivot of each round.
struct TPivotBook
{
    std::vector<int> Counter;
    std::vector<std::pair<int, int>> Rounds;
};

// The elimination: N rounds of full pivoting, A inverted in place, Rhs (one column) solved in
// place. Raises EMathError "Error in GaussJordan2: matrix is singular" (Failed set first) when a
// pivot column comes up twice or the pivot is 0.
void GaussJordan2(TFitMatrix& A, TFitVector& Rhs, TPivotBook& Book, int N, bool& Failed);

// Solves A x = B (N x N) into Solution; A ends up inverted. Raises EMathError "Error in
// GaussJordan: matrix is singular" (Failed set first) when the pivot bookkeeping shows a column
// never or twice used, besides the errors of GaussJordan2.
void GaussJordan(TFitMatrix& A, const TFitVector& B, TFitVector& Solution, int N, bool& Failed);

// Fits y = A x^B through the first N pairs (2..33). Raises EMathError for more than 33 points,
// for an x or y <= 0 and for the errors of PolyFit.
void PowerFit(std::span<const double> X, std::span<const double> Y, int N, float& A, float& B);

// Slope of the least-squares line through (X0, Y0) and the first N pairs. False, M unchanged,
// when every x equals X0 (or N < 1): no line is determined.
bool SlopeThroughPoint(double X0, double Y0, std::span<const double> X, std::span<const double> Y,
                       int N, float& M);
