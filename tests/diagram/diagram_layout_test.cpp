/*
 * Checks the pixel positions that ComputeDiagramLayout derives from a rectangle, a font size, a
 * resolution and one entry per visible track, where 0 puts the axis on the left and 1 on the
 * right. Axes step inwards from the outer edges, and the plot gets what is left between them and
 * the margins. The plot's height then decides the number of subdivisions.
 */
#include "diagram/diagram_layout.h"

#include <gtest/gtest.h>

TEST(DiagramLayout, AxesStackOutwardsToInwardsOnBothSides)
{
    // Two left-side tracks and one right-side track between them, 12-pixel font at 96 dpi:
    // AxisStep = 12 + 7 + 8 + 1 = 28.
    const TDiagramLayout l = ComputeDiagramLayout({0, 0, 1000, 700}, 12, 96, {0, 1, 0});
    EXPECT_EQ(l.AxisStep, 28);
    ASSERT_EQ(l.axes.size(), 3u);
    EXPECT_EQ(l.axes[0].x, 28);
    EXPECT_FALSE(l.axes[0].right);
    EXPECT_EQ(l.axes[1].x, 1000 - 28);
    EXPECT_TRUE(l.axes[1].right);
    EXPECT_EQ(l.axes[2].x, 28 + 28);
    EXPECT_EQ(l.plotLeft, 56 + 8);
    EXPECT_EQ(l.plotRight, 972 - 8);
    EXPECT_EQ(l.axes[0].labelX, 28 - 12 - 7 - 5);
    EXPECT_EQ(l.axes[1].labelX, 972 + 7);
    EXPECT_EQ(l.TopMargin, 60);     // 8 % of 700 is 56, less than S(60)
    EXPECT_EQ(l.BottomMargin, 105); // 15 % of 700
    EXPECT_EQ(l.PlotHeight, 535);
    EXPECT_EQ(l.plotTop, 60);
    EXPECT_EQ(l.axisY, 595);
}

TEST(DiagramLayout, WithoutAxesThePlotFillsTheRectangle)
{
    const TDiagramLayout l = ComputeDiagramLayout({10, 20, 810, 620}, 12, 96, {});
    // One axis step stays reserved on the left even without an axis, but none on the right.
    EXPECT_EQ(l.plotLeft, 10 + 28 + 8);
    EXPECT_EQ(l.plotRight, 810 - 8);
    EXPECT_EQ(l.plotTop, 20 + 60);
}

TEST(DiagramLayout, TenSubdivisionsFromAPlotOf500Pixels)
{
    struct Case
    {
        int height;
        std::vector<std::uint8_t> axes;
        int plotHeight, subDivs;
    };
    // At 2000 pixels the percentages win: 8 % is 160 and 15 % is 300, which leaves 1540.
    const Case cases[] = {
        {660, {0}, 500, 10}, // margins 60 and 100: the minimums win
        {659, {0}, 499, 5},
        {660, {}, 500, 5}, // no visible track: 5 whatever the height
        {2000, {1}, 1540, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " px, " << c.axes.size() << " axes");
        const TDiagramLayout l = ComputeDiagramLayout({0, 0, 900, c.height}, 12, 96, c.axes);
        EXPECT_EQ(l.PlotHeight, c.plotHeight);
        EXPECT_EQ(l.SubDivs, c.subDivs);
    }
}

TEST(DiagramLayout, LengthsScaleWithTheResolution)
{
    // A printer at 600 dpi: S(60) = 375, S(100) = 625, S(7) = 44, S(8) = 50.
    const TDiagramLayout l = ComputeDiagramLayout({0, 0, 6000, 4000}, 75, 600, {0});
    // The minimums win here too, as 8 % of 4000 is 320 and 15 % is 600.
    EXPECT_EQ(l.TopMargin, 375);
    EXPECT_EQ(l.BottomMargin, 625);
    EXPECT_EQ(l.AxisStep, 75 + 44 + 50 + 1);
    EXPECT_EQ(l.plotLeft, 170 + 50);
}
