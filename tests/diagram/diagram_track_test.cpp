#include "diagram/diagram_track.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr TDateTime kStart = 45356.5; // 5 March 2024 12:00
constexpr double kHour = 1.0 / 24;

class Collect : public TTrackPlotSink
{
public:
    void beginPart() override { ++parts; }
    void drawPoint(const TPlotPoint& p) override { points.push_back(p); }

    int parts = 0;
    std::vector<TPlotPoint> points;
};

struct Value
{
    double hours;
    double mean;
    std::int32_t specifier = kSpecPlain;
    double deviation = 0;
};

std::unique_ptr<TTrack> makeTrack(const std::vector<Value>& values, std::int32_t smoothRange = 0)
{
    auto track = std::make_unique<TTrack>();
    track->TrackValue = QStringLiteral("Rn");
    track->Visible = true;
    track->Style.Visible = true;
    track->Style.SmoothRange = smoothRange;
    track->Style.CalculateIntegral = true;
    for (const Value& v : values) {
        TTrackValue value;
        value.TimeStamp = kStart + v.hours * kHour;
        value.Result = TResult{v.mean, v.deviation, v.mean - 1, v.mean + 1, v.specifier};
        track->Values.push_back(value);
    }
    return track;
}

// A plot of 100 x 100 pixels at (0, 0): one pixel per hour and per unit from 0 to 100.
TTrackPlotInput plot100(double hours = 100)
{
    TTrackPlotInput in;
    in.space = TDiagramRect{0, 0, 100, 100};
    in.StartTime = kStart;
    in.EndTime = kStart + hours * kHour;
    in.LowerScale = 0;
    in.UpperScale = 100;
    return in;
}

} // namespace

TEST(DiagramTrack, MovingAverageIsCentredAndMarksTheEnds)
{
    // Seven hourly values, SmoothRange 2 (a window of five).
    auto track = makeTrack({{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 55}, {5, 60}, {6, 71}}, 2);
    TTrackHolder holder(track.get());
    Collect out;
    PlotTrack(holder, plot100(), out);
    ASSERT_EQ(out.points.size(), 3u);
    struct Expected
    {
        int x, y;
        bool first, last;
    };
    // y: 100 - value; averages of the integer pixels, truncated.
    const Expected expected[] = {
        {2, (90 + 80 + 70 + 60 + 45) / 5, true, false},
        {3, (80 + 70 + 60 + 45 + 40) / 5, false, false},
        {4, (70 + 60 + 45 + 40 + 29) / 5, false, true},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.points[i].point.x, expected[i].x);
        EXPECT_EQ(out.points[i].point.y, expected[i].y);
        EXPECT_EQ(out.points[i].first, expected[i].first);
        EXPECT_EQ(out.points[i].last, expected[i].last);
    }
    // The error bar belongs to the newest value, not to the centre.
    EXPECT_EQ(out.points[0].newest.x, 4);
    EXPECT_EQ(out.points[0].newest.y, 45);
}

TEST(DiagramTrack, SmoothingWindowsThatDoNotFit)
{
    struct Case
    {
        std::int32_t smoothRange;
        std::size_t drawn;
    };
    // Three values: a window of 5 draws nothing; a negative half width averages nothing.
    for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 0}, Case{-4, 3}}) {
        SCOPED_TRACE(c.smoothRange);
        auto track = makeTrack({{0, 10}, {1, 20}, {2, 30}}, c.smoothRange);
        TTrackHolder holder(track.get());
        Collect out;
        PlotTrack(holder, plot100(), out);
        EXPECT_EQ(out.points.size(), c.drawn);
    }
}

TEST(DiagramTrack, ValuesBeforeTheRangeFeedTheAverageOnly)
{
    // The range starts at hour 2: values 0 and 1 are not drawn but are averaged.
    auto track = makeTrack({{0, 10}, {1, 20}, {2, 30}, {3, 40}}, 1);
    TTrackHolder holder(track.get());
    TTrackPlotInput in = plot100();
    in.StartTime = kStart + 2 * kHour;
    Collect out;
    PlotTrack(holder, in, out);
    ASSERT_EQ(out.points.size(), 2u);
    EXPECT_EQ(out.points[0].point.y, (90 + 80 + 70) / 3);
    EXPECT_TRUE(out.points[0].first); // the window fills at the first shown value
    EXPECT_TRUE(out.points[1].last);
    // Only the shown values are integrated: 30 .. 40 over one hour.
    EXPECT_NEAR(holder.current_integral, 35, 1e-6);
}

TEST(DiagramTrack, ValuesAtALimitLieOnTheBottomEdge)
{
    auto track = makeTrack({{0, 50, kSpecBelowLimit}, {1, 250, kSpecAboveLimit}, {2, 50}});
    TTrackHolder holder(track.get());
    Collect out;
    PlotTrack(holder, plot100(), out);
    ASSERT_EQ(out.points.size(), 3u);
    EXPECT_EQ(out.points[0].point.y, 100);
    EXPECT_EQ(out.points[1].point.y, 100);
    EXPECT_EQ(out.points[2].point.y, 50);
}

TEST(DiagramTrack, IntegralIsTheTrapezoidInValueHours)
{
    struct Case
    {
        std::vector<Value> values;
        double integral;
    };
    const Case cases[] = {
        {{{0, 10}, {1, 20}}, 15}, {{{0, 20}, {1, 10}}, 15}, {{{0, 10}, {1, 20}, {2, 20}}, 35},
        {{{0, -10}, {1, 10}}, 0}, {{{0, 10}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        auto track = makeTrack(c.values);
        TTrackHolder holder(track.get());
        Collect out;
        const TTrackPlotSummary summary = PlotTrack(holder, plot100(), out);
        EXPECT_NEAR(summary.integral, c.integral, 1e-6); // time stamps are days
        EXPECT_DOUBLE_EQ(holder.current_integral, summary.integral);
    }
}

TEST(DiagramTrack, ValuesThatCannotBePlacedAreSkippedAndCounted)
{
    auto track = makeTrack({{0, 10}, {1, 1e300}, {2, 30}, {3, -1e12}, {4, 50}});
    TTrackHolder holder(track.get());
    Collect out;
    const TTrackPlotSummary summary = PlotTrack(holder, plot100(), out);
    EXPECT_EQ(summary.skipped, 2);
    ASSERT_EQ(out.points.size(), 3u);
    EXPECT_EQ(out.points[1].point.x, 2);

    // A scale without height places nothing, and nothing divides by zero on the way.
    TTrackPlotInput flat = plot100();
    flat.UpperScale = flat.LowerScale;
    Collect none;
    EXPECT_EQ(PlotTrack(holder, flat, none).skipped, 5);
    EXPECT_TRUE(none.points.empty());
}

TEST(DiagramTrack, APartMissingASkippedValueGetsNoClosingSquare)
{
    // Five values ten minutes apart; the third cannot be placed.
    constexpr double tenMinutes = 1.0 / 6;
    auto track = makeTrack({{0, 10},
                            {tenMinutes, 20},
                            {2 * tenMinutes, 30},
                            {3 * tenMinutes, 40},
                            {4 * tenMinutes, 50}});
    track->Values[2].Result.Maximum = std::numeric_limits<double>::infinity();
    TTrackHolder holder(track.get());
    Collect out;
    EXPECT_EQ(PlotTrack(holder, plot100(1), out).skipped, 1);
    ASSERT_EQ(out.points.size(), 4u);
    EXPECT_TRUE(out.points.front().first);
    for (const TPlotPoint& p : out.points)
        EXPECT_FALSE(p.last);
}

TEST(DiagramTrack, ValuesThatWereNotComputedLeaveAGap)
{
    // Stored as -5 by the reader; drawn, they would be a dip to -5.
    struct Case
    {
        const char* name;
        std::uint8_t lineStyle;
        std::uint8_t notComputed;
        bool gap;
    };
    const Case cases[] = {
        {"mean", kLineStyleLine, kNotComputedMean, true},
        {"maximum of a mean line", kLineStyleLine, kNotComputedMaximum, false},
        {"maximum of min/max lines", kLineStyleMinMax, kNotComputedMaximum, true},
        {"minimum of min/max lines", kLineStyleMinMax, kNotComputedMinimum, true},
        {"mean with error bars", kLineStyleErrorBars, kNotComputedMean, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto track = makeTrack({{0, 10}, {1, 20}, {2, kNonFiniteTrackValue}, {3, 40}, {4, 50}});
        track->Style.LineStyle = c.lineStyle;
        track->Values[2].NotComputed = c.notComputed;
        TTrackHolder holder(track.get());
        Collect out;
        const TTrackPlotSummary summary = PlotTrack(holder, plot100(), out);
        EXPECT_EQ(summary.skipped, 0);
        if (!c.gap) {
            EXPECT_EQ(out.points.size(), 5u);
            continue;
        }
        EXPECT_EQ(out.parts, 2); // the line breaks
        ASSERT_EQ(out.points.size(), 4u);
        for (const TPlotPoint& p : out.points)
            EXPECT_LE(p.point.y, 90);     // nothing at -5
        EXPECT_TRUE(out.points[2].first); // the run after the gap is marked
        // Only 10 .. 20 and 40 .. 50 are integrated, nothing across the gap.
        EXPECT_NEAR(summary.integral, 15 + 45, 1e-6);
    }
}

TEST(DiagramTrack, PartsOutsideTheRangeAreLeftOut)
{
    // Hourly values, a gap, then ten-minute values: two parts.
    auto track =
        makeTrack({{0, 10}, {1, 20}, {2, 30}, {50, 40}, {50 + 1.0 / 6, 50}, {50 + 2.0 / 6, 60}});
    TTrackHolder holder(track.get());
    TTrackPlotInput in = plot100(10);
    Collect out;
    PlotTrack(holder, in, out);
    EXPECT_EQ(out.parts, 1);
    EXPECT_EQ(out.points.size(), 3u);
    EXPECT_EQ(out.points[2].point.distance, 10); // one hour on 10 pixels per hour
}

TEST(DiagramTrack, ErrorBarsFollowTheProducersScale)
{
    struct Case
    {
        double mean, deviation;
        TDeviationScale scale;
        int pixels;
    };
    const Case cases[] = {
        {40, 0.05, TDeviationScale::Fraction, 2},  {40, 5, TDeviationScale::Percentage, 2},
        {40, 25, TDeviationScale::Percentage, 10}, {-40, 0.25, TDeviationScale::Fraction, 10},
        {40, -1, TDeviationScale::Percentage, 0}, // below the detection limit
        {40, 0, TDeviationScale::Fraction, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mean << " / " << c.deviation);
        auto track = makeTrack({{0, c.mean, kSpecWithUncertainty, c.deviation}});
        TTrackHolder holder(track.get());
        TTrackPlotInput in = plot100();
        in.LowerScale = -50;
        in.UpperScale = 50;
        in.deviationScale = c.scale;
        Collect out;
        PlotTrack(holder, in, out);
        ASSERT_EQ(out.points.size(), 1u);
        EXPECT_EQ(out.points[0].newest.deviation, c.pixels);
    }
}

TEST(DiagramTrack, NearestDrawnValueToAPixel)
{
    // Two-hourly values on one pixel per hour and unit, drawn at (10, 50), (12, 50), (14, 70)
    // and, below a detection limit, on the bottom edge at (16, 100).
    auto track = makeTrack({{10, 50}, {12, 50}, {14, 30}, {16, 70, kSpecBelowLimit}});
    struct Case
    {
        const char* name;
        int x, y;
        int smoothRange;
        int expected; // index of the value, -1 for none
    };
    const Case cases[] = {
        {"on the point", 14, 70, 0, 2},
        {"a little after the point", 16, 71, 0, 2},
        {"a little before the point", 13, 69, 0, 2},
        {"the first value", 10, 50, 0, 0},
        {"the nearer of two close points", 12, 49, 0, 1},
        {"as near to two points: the earlier", 11, 50, 0, 0},
        {"where the value is drawn, not its mean", 16, 100, 0, 3},
        {"at its mean, far from where it is drawn", 16, 30, 0, -1},
        {"between points, too far from both", 13, 60, 0, -1},
        {"just beyond the reach", 14, 76, 0, -1},
        // A window of three draws value 1 at (12, 56) and value 2 at (14, 73).
        {"a smoothed point opens its window's centre", 12, 57, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        track->Style.SmoothRange = c.smoothRange;
        TTrackHolder holder(track.get());
        holder.current_integral = 123;
        const TTrackValue* found = NearestPlottedValue(holder, plot100(), c.x, c.y, 5);
        EXPECT_EQ(found == nullptr ? -1 : int(found - track->Values.data()), c.expected);
        EXPECT_EQ(holder.current_integral, 123); // the drawing's integral stays
    }
}
