/*
 * Checks the arithmetic behind the map's scale bar and its grid of degree lines: picking a round
 * length or step that suits the current scale, and writing the label for it.
 */
#include "map/map_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(MapScale, ScaleBarIsTheLongestOneTwoFiveLengthThatFits)
{
    struct Case
    {
        double zoom;
        double lattitude;
        double metres;
        const char* label;
    };
    // 156543.03 m per pixel at zoom 0 on the equator; half of it at 60 degrees.
    const Case cases[] = {
        {0, 0, 1e7, "10000 km"},  {17, 0, 100, "100 m"},   {17, 60, 50, "50 m"},
        {12, 47.4, 2000, "2 km"}, {19, -33.9, 20, "20 m"}, {5, 85, 20000, "20 km"},
        {8, 90, 5000, "5 km"}, // clamped to the map's edge, not a zero-length bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z" << c.zoom << " lat " << c.lattitude);
        // At most 100 pixels wide. At zoom 17 on the equator a pixel is about 1.19 m, so 119 m
        // would fit and 100 m is chosen; at 60 degrees just 59.7 m fit, which gives 50 m.
        const TScaleBar bar = ScaleBarFor(c.zoom, c.lattitude, 100);
        EXPECT_DOUBLE_EQ(bar.Metres, c.metres);
        EXPECT_EQ(bar.Label, QString::fromUtf8(c.label));
        EXPECT_LE(bar.Pixels, 100);
        EXPECT_GT(bar.Pixels, 40); // a 1-2-5 step never loses more than 60 %
        // The width is not rounded to whole pixels, so it converts back to the labelled length.
        EXPECT_NEAR(bar.Pixels * MetresPerPixel(c.zoom, c.lattitude), bar.Metres, 1e-6);
    }
}

TEST(MapScale, GraticuleStepKeepsLinesApart)
{
    struct Case
    {
        double pixelsPerDegree;
        double step;
    };
    const Case cases[] = {
        {256.0 / 360, 30}, // the whole world: the widest step
        {100, 1},          {1000, 0.1}, {12, 10}, {7, 20}, {3000, 0.05}, {0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerDegree);
        // Takes the smallest step whose lines are at least 80 pixels apart: at 12 pixels per
        // degree, 5 degrees give 60 and 10 give 120. If even 30 degrees are too narrow, or the
        // scale is 0, the step stays at 30.
        EXPECT_DOUBLE_EQ(GraticuleStep(c.pixelsPerDegree, 80), c.step);
    }
}

TEST(MapScale, GraticuleLabelShowsTheDecimalsOfTheStep)
{
    struct Case
    {
        double degrees;
        double step;
        const char* label;
    };
    // The decimals follow the step and not the value, so 0 with a step of 0.1 reads "0.0°".
    const Case cases[] = {
        {10, 5, "10°"},          {-30, 30, "-30°"},       {8.5, 0.5, "8.5°"},
        {-0.25, 0.05, "-0.25°"}, {47.38, 0.01, "47.38°"}, {0, 0.1, "0.0°"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraticuleLabel(c.degrees, c.step), QString::fromUtf8(c.label));
}

} // namespace
