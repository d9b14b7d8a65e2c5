/*
 * Checks the arithmetic that places a spectrum in a rectangle: plot area, bars, labels, vertical
 * scale and the channel read out under the cursor. No painter or font takes part, because
 * fixedMetrics supplies the text sizes and so makes the expected pixels exact. Tests of a single
 * step fill in a geometry by hand with just the fields that step needs. Bar heights take two
 * calls: SpectrumScale first, then BarHeight with its result.
 */
#include "basicdata/spectrum_layout.h"

#include <gtest/gtest.h>

namespace {

// Round numbers for every text: a line is 12 pixels high (so l = 3, h = 18, g = 3).
TSpectrumTextMetrics fixedMetrics()
{
    TSpectrumTextMetrics m;
    m.TextHeight = 12;
    m.HeaderColumn = 150;
    m.LabelColumn = 60;
    m.EnergyLabel = 50;
    m.VoltageLabel = 40;
    m.ChannelLabel = 30;
    m.ChannelNumber = 30;
    return m;
}

TEST(SpectrumGeometry, PlotAreaLeavesRoomForLabelsHeaderAndAxes)
{
    // The four numbers are edges, not sizes, so the width is 710 - 10 = 700. In the sums below, 60
    // is LabelColumn, 24 two lines of text, 50 EnergyLabel and 40 VoltageLabel.
    const TSpectrumGeometry g = SpectrumGeometry(10, 20, 710, 520, fixedMetrics(), 128);
    EXPECT_EQ(g.l, 3);
    EXPECT_EQ(g.h, 18);
    EXPECT_EQ(g.g, 3); // round(2.7)
    EXPECT_EQ(g.X0, 10 + 60 + 6);
    EXPECT_EQ(g.V, 700 - 60 - 12);
    EXPECT_EQ(g.Y0, 20 + 24 + 9 + 50);
    EXPECT_EQ(g.Y1, 520 - 40 - 30 - 9);
    EXPECT_EQ(g.H, g.Y1 - g.Y0);
    EXPECT_DOUBLE_EQ(g.w, 628.0 / 128);
    EXPECT_TRUE(g.hasPlot());
}

TEST(SpectrumGeometry, NothingToPlotWithoutChannelsWidthOrHeight)
{
    // Each row spoils one condition. A right edge of 80 leaves 80 - 10 - 60 - 12 = -2 pixels
    // across; a bottom edge of 150 puts the lower end at 150 - 40 - 30 - 9 = 71, above the upper
    // end at 103.
    struct Case
    {
        const char* name;
        int right;
        int bottom;
        int channels;
    } cases[] = {
        {"no channels", 710, 520, 0},
        {"no width", 80, 520, 128},
        {"no height", 710, 150, 128},
    };
    for (const Case& c : cases) {
        const TSpectrumGeometry g =
            SpectrumGeometry(10, 20, c.right, c.bottom, fixedMetrics(), c.channels);
        EXPECT_FALSE(g.hasPlot()) << c.name;
    }
}

TEST(SpectrumGeometry, BarsSitOnChannelCentresWithRoundedHalfWidths)
{
    TSpectrumGeometry g;
    g.X0 = 100;
    g.w = 5;
    EXPECT_EQ(ChannelCentre(g, 0), 102); // round(2.5) goes to the even 2
    // Half a channel is rounded by itself and then added: 100 + 15 + 2 = 117. Rounding 17.5 in one
    // go would give 118.
    EXPECT_EQ(ChannelCentre(g, 3), 117);
    EXPECT_EQ(ChannelUpperEdge(g, 3), 120);

    // The values fit half the width, rounded with ties to even, less 2 and at least 1: width 7
    // gives 4 - 2 = 2, while width 5 would give 0 and is raised to 1.
    const struct
    {
        double width;
        int half;
    } widths[] = {{1, 1}, {5, 1}, {5.9, 1}, {6, 1}, {7, 2}, {10, 3}, {40, 18}};
    for (const auto& c : widths)
        EXPECT_EQ(BarHalfWidth(c.width), c.half) << c.width;
}

TEST(SpectrumGeometry, LabelsSkipChannelsNarrowerThanALine)
{
    EXPECT_EQ(LabelStep(12, 20), 1);
    // The step is the whole part of line height over channel width, plus one, so a channel of
    // exactly one line already skips its neighbour; 12 / 4.9 = 2.4 gives 3.
    EXPECT_EQ(LabelStep(12, 12), 2);
    EXPECT_EQ(LabelStep(12, 4.9), 3);
    EXPECT_EQ(LabelStep(12, 0.5), 25);
}

TEST(SpectrumScale, LinearViewFillsTheHeightWithTheLargestCountUnlessZoomed)
{
    // A zoom above 0 replaces the largest count as divisor: 400 / 100 = 4 and 400 / 50 = 8. With
    // both at 0 the scale falls back to 1 instead of dividing by zero.
    struct Case
    {
        const char* name;
        std::int32_t maximum;
        std::int32_t zoom;
        double pixelsPerCount;
    } cases[] = {
        {"largest count", 400, 0, 1},
        {"zoom wins", 400, 100, 4},
        {"all zero", 0, 0, 1},
        {"all zero, zoomed", 0, 50, 8},
    };
    for (const Case& c : cases) {
        const TSpectrumScale s = SpectrumScale(false, c.maximum, c.zoom, 400);
        EXPECT_DOUBLE_EQ(s.PixelsPerUnit, c.pixelsPerCount) << c.name;
        EXPECT_EQ(s.Base, 0) << c.name;
    }
}

TEST(SpectrumScale, LogViewSpreadsTheDecadesOfItsBase)
{
    // The height is shared among whole powers of the base, rounded up: 1000 needs three, 300 / 3 =
    // 100, but 1001 needs four, 300 / 4 = 75. A largest count of 1 has logarithm 0 and still gets
    // one decade.
    struct Case
    {
        const char* name;
        std::int32_t maximum;
        std::int32_t zoom;
        double base;
        double pixelsPerDecade;
    } cases[] = {
        {"base 10", 1000, 10, 10, 100},        {"base 10, partial", 1001, 10, 10, 75},
        {"zoom 0 means base 2", 8, 0, 2, 100}, {"zoom 1 means base 2", 9, 1, 2, 75},
        {"largest count 1", 1, 10, 10, 300},   {"all zero", 0, 10, 10, 1},
    };
    for (const Case& c : cases) {
        const TSpectrumScale s = SpectrumScale(true, c.maximum, c.zoom, 300);
        EXPECT_DOUBLE_EQ(s.Base, c.base) << c.name;
        EXPECT_DOUBLE_EQ(s.PixelsPerUnit, c.pixelsPerDecade) << c.name;
    }
}

TEST(SpectrumScale, BarHeightsAreRoundedAndNeverTallerThanThePlot)
{
    const TSpectrumScale linear = SpectrumScale(false, 400, 100, 400);
    EXPECT_EQ(BarHeight(linear, 0), 0);
    EXPECT_EQ(BarHeight(linear, 25), 100);
    EXPECT_EQ(BarHeight(linear, 400), 400); // beyond the zoom: cut at the top
    // Only the top is limited; a negative count keeps its sign in the linear view, whereas the log
    // view below returns 0 for it.
    EXPECT_LT(BarHeight(linear, -3), 0);

    const TSpectrumScale log = SpectrumScale(true, 1000, 10, 300);
    EXPECT_EQ(BarHeight(log, 0), 0);
    EXPECT_EQ(BarHeight(log, -5), 0);
    EXPECT_EQ(BarHeight(log, 1), 0);
    EXPECT_EQ(BarHeight(log, 100), 200);
    EXPECT_EQ(BarHeight(log, 1000), 300);
}

TEST(CursorChannel, SelectsTheChannelAfterTheUpperEdgeItStandsOn)
{
    TSpectrumGeometry g;
    g.X0 = 100;
    g.w = 10;
    g.H = 100;
    // With nine channels of 10 pixels from 100, channel i ends at 110 + 10 i. The cursor hits from
    // such an edge up to 5 pixels beyond and selects the next channel: 145 is 5 past the end of
    // channel 3 and gives 4, while 116 is 6 past an edge and gives nothing.
    struct Case
    {
        int x;
        std::optional<int> channel;
    } cases[] = {
        {100, std::nullopt},
        {109, std::nullopt},
        {110, 1},
        {115, 1},
        {116, std::nullopt},
        {120, 2},
        {145, 4},
        {140 + 10 * 4, 8},   // upper edge of channel 7, the last but one
        {190, std::nullopt}, // upper edge of the last channel: nothing after it
        {195, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorChannel(g, 9, c.x), c.channel) << c.x;
}

TEST(CursorChannel, NoReadOutWithoutAPlot)
{
    TSpectrumGeometry g;
    g.X0 = 100;
    // Position 110 hits a channel in the test above, so the empty result comes from the missing
    // channels and sizes.
    EXPECT_EQ(CursorChannel(g, 0, 110), std::nullopt);
}

} // namespace
