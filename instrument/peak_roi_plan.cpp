/*
 * Turns one evaluated peak into pixel geometry, keeping nothing between calls. Bars and smoothed
 * stems share the scale of the raw values, while the second derivative gets a scale of its own.
 * Centre and edges are placed with the same whole-pixel step as the bars.
 */
#include "instrument/peak_roi_plan.h"

#include "core/text/rounding.h"
#include "evaluation/spectrum_filters.h"

#include <algorithm>
#include <cmath>

namespace {

struct TValueRange
{
    // Reversed limits let the first value set both; with a count of 0 they stay reversed and
    // spread() is false.
    double Min = 1e12;
    double Max = -1e12;

    explicit TValueRange(const TFilterRow& values, int count)
    {
        for (int i = 0; i < count; ++i) {
            Min = std::min(Min, values[std::size_t(i)]);
            Max = std::max(Max, values[std::size_t(i)]);
        }
    }
    bool spread() const { return Max - Min > 0; }
    // The pixel row of a value, the range filling the box bottom to top.
    int row(double value, int height) const
    {
        // Rows grow downwards: with Min 10, Max 30 and height 100, the value 25 lands on row 25.
        // Equal limits would divide by zero, so spread() has to hold first; the clamp catches
        // smoothed values beyond the raw range.
        const double y = height - (value - Min) * height / (Max - Min);
        return int(std::lround(std::clamp(y, 0.0, double(height))));
    }
};

// The pixel column of a position in resampled units; one just outside the box when it lies
// beyond it (or is no number), so that the line is not drawn.
int Column(double position, int step, int width)
{
    std::int64_t x = 0;
    if (!TryRound(position * step, x))
        return -1;
    return int(std::clamp<std::int64_t>(x, -1, width + 1));
}

} // namespace

TPeakRoiPlan PlanPeakRoi(const TGammaQuantifierPeak& peak, int width, int height)
{
    TPeakRoiPlan plan;
    const int n = std::clamp(peak.ValueCount, 0, kQuantifierMaxValues);
    TFilterRow values{};
    std::copy_n(peak.Values.begin(), n, values.begin());
    const TValueRange range(values, n);
    // With no values spread() fails first, so the division by n below is not reached with 0.
    if (!range.spread() || width < n || height <= 0)
        return plan;
    plan.Valid = true;

    // Whole pixels per value: 10 values in a width of 105 give 10 each and leave the last 5
    // columns without bars.
    const int b = width / n;
    const int half = b / 2;
    for (int i = 0; i < n; ++i) {
        const int top = range.row(values[std::size_t(i)], height);
        plan.Bars.emplace_back(QPoint(b * i, top), QPoint(b * (i + 1) - 1, height - 1));
    }

    TFilterRow smoothed{};
    ApplySavitzkyGolayFilter(kSmoothingFilter, values, n, smoothed);
    for (int i = 0; i < n; ++i) {
        const int x = b * i + half;
        plan.Smoothed.emplace_back(x, range.row(smoothed[std::size_t(i)], height), x, height);
    }

    TFilterRow derivative{};
    ApplySavitzkyGolayFilter(kSecondDerivativeFilter, values, n, derivative);
    const TValueRange derivativeRange(derivative, n);
    if (derivativeRange.spread()) {
        plan.HasDerivative = true;
        // A derivative that lies wholly above or below zero gets its zero line clamped to the box
        // border.
        const int zero = derivativeRange.row(0, height);
        plan.ZeroLine = QLine(0, zero, width, zero);
        for (int i = 0; i < n; ++i) {
            const int x = b * i + half + 2;
            plan.Derivative.emplace_back(x, zero, x,
                                         derivativeRange.row(derivative[std::size_t(i)], height));
        }
    }

    const double p = peak.Position;
    const double s = peak.ExpectedSigma;
    const int centre = Column(p, b, width);
    const int lower = Column(p - 1.25 * s, b, width);
    const int upper = Column(p + 1.25 * s, b, width);
    plan.Centre = QLine(centre, 0, centre, height);
    plan.LowerEdge = QLine(lower, 0, lower, height);
    plan.UpperEdge = QLine(upper, 0, upper, height);
    return plan;
}
