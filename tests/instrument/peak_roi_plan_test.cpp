// The geometry of the region view: bars, stems and lines in the box, and the boxes that cannot
// show a region (no spread in the values, fewer pixels than values).

#include "instrument/peak_roi_plan.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TGammaQuantifierPeak PeakOf(const std::vector<double>& values, double position = 0,
                            double sigma = 0)
{
    TGammaQuantifierPeak peak;
    peak.ValueCount = int(values.size());
    std::copy(values.begin(), values.end(), peak.Values.begin());
    peak.Position = position;
    peak.ExpectedSigma = sigma;
    return peak;
}

// A Gaussian on a flat background, twelve values.
std::vector<double> GaussianValues()
{
    std::vector<double> v;
    for (int i = 0; i < 12; ++i)
        v.push_back(10 + 100 * std::exp(-0.5 * (i - 5.5) * (i - 5.5) / 4));
    return v;
}

TEST(PeakRoiPlan, BoxesThatCannotShowARegion)
{
    struct Case
    {
        const char* name;
        TGammaQuantifierPeak peak;
        int width;
        int height;
    };
    const std::vector<Case> cases = {
        {"no values", PeakOf({}), 200, 100},
        {"all values equal", PeakOf(std::vector<double>(10, 42.0)), 200, 100},
        {"narrower than the values", PeakOf(GaussianValues()), 11, 100},
        {"no height", PeakOf(GaussianValues()), 200, 0},
        {"a count beyond the array",
         [] {
             TGammaQuantifierPeak p = PeakOf({});
             p.ValueCount = 1000;
             return p;
         }(),
         200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPeakRoiPlan plan = PlanPeakRoi(c.peak, c.width, c.height);
        EXPECT_FALSE(plan.Valid);
        EXPECT_TRUE(plan.Bars.empty());
    }
}

TEST(PeakRoiPlan, BarsFillTheBoxFromTheBottomByValue)
{
    // 4 values in 103 pixels: bars of 25, the lowest value empty, the highest full height.
    const TPeakRoiPlan plan = PlanPeakRoi(PeakOf({5, 15, 25, 45}, 2, 0.4), 103, 80);
    ASSERT_TRUE(plan.Valid);
    ASSERT_EQ(plan.Bars.size(), 4u);
    const std::vector<QRect> expected = {
        QRect(QPoint(0, 80), QPoint(24, 79)), QRect(QPoint(25, 60), QPoint(49, 79)),
        QRect(QPoint(50, 40), QPoint(74, 79)), QRect(QPoint(75, 0), QPoint(99, 79))};
    EXPECT_EQ(plan.Bars, expected);
    // Red stems at the bar centres reach the bottom.
    ASSERT_EQ(plan.Smoothed.size(), 4u);
    EXPECT_EQ(plan.Smoothed[1].p1().x(), 37);
    EXPECT_EQ(plan.Smoothed[1].p2(), QPoint(37, 80));
    // Green: centre and edges at +-1.25 sigma in resampled units times the bar width.
    EXPECT_EQ(plan.Centre, QLine(50, 0, 50, 80));
    EXPECT_EQ(plan.LowerEdge, QLine(38, 0, 38, 80));
    EXPECT_EQ(plan.UpperEdge, QLine(62, 0, 62, 80));
}

TEST(PeakRoiPlan, DerivativeStemsStartOnTheirZeroLine)
{
    const TPeakRoiPlan plan = PlanPeakRoi(PeakOf(GaussianValues(), 5.5, 2), 240, 120);
    ASSERT_TRUE(plan.Valid);
    ASSERT_TRUE(plan.HasDerivative);
    const int zero = plan.ZeroLine.y1();
    EXPECT_GT(zero, 0);
    EXPECT_LT(zero, 120);
    ASSERT_EQ(plan.Derivative.size(), 12u);
    for (std::size_t i = 0; i < plan.Derivative.size(); ++i) {
        EXPECT_EQ(plan.Derivative[i].p1(), QPoint(int(i) * 20 + 10 + 2, zero));
        EXPECT_GE(plan.Derivative[i].y2(), 0);
        EXPECT_LE(plan.Derivative[i].y2(), 120);
    }
    // The curvature is most negative at the peak: its stem rises above the zero line the most.
    EXPECT_EQ(plan.Derivative[5].y2(), 120);
}

TEST(PeakRoiPlan, AFlatDerivativeDrawsNoBlueAndFarLinesStayOutside)
{
    // Fewer than seven values: every output of the filters is 0, so the derivative is flat.
    const TPeakRoiPlan plan = PlanPeakRoi(PeakOf({1, 2, 3, 4, 5}, 50, 100), 100, 50);
    ASSERT_TRUE(plan.Valid);
    EXPECT_FALSE(plan.HasDerivative);
    EXPECT_TRUE(plan.Derivative.empty());
    EXPECT_EQ(plan.Centre.x1(), 101);
    EXPECT_EQ(plan.UpperEdge.x1(), 101);
    EXPECT_EQ(plan.LowerEdge.x1(), -1);
    // A position that is no number is not drawn either.
    EXPECT_EQ(PlanPeakRoi(PeakOf({1, 2, 3, 4, 5}, std::nan(""), 1), 100, 50).Centre.x1(), -1);
}

} // namespace
