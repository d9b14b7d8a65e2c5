/*
 * Checks how clicks on the track list, check marks, mouse positions and the time bar change what a
 * diagram shows. TDiagramInteraction works on the renderer's own state: it writes the shown time
 * range, the reference track and the scales there, and the tests read them back or draw from them.
 * Automatic scales go into the views, while the style stored with a track keeps its own. A test
 * that changes the data after the fixture is built has to call finish() and TakeDataSet() again,
 * in that order.
 */
#include "diagram/diagram_interaction.h"
#include "diagram_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace diagram_test;

namespace {

constexpr double kMinute = 1.0 / 1440;

// Tracks named T0, T1, ... with one value a minute from kStart; `visible` per track.
struct InteractionFixture : DiagramFixture
{
    // The base class is constructed before this member, so the state already exists when it is
    // handed over.
    TDiagramInteraction interaction{renderer.state};

    explicit InteractionFixture(const std::vector<bool>& visible, int values = 3)
    {
        for (std::size_t i = 0; i < visible.size(); ++i) {
            TrackSpec spec;
            spec.name = QStringLiteral("T%1").arg(i);
            spec.visible = visible[i];
            TTrack& track = addTrack(spec);
            // Value v lies v minutes after kStart with a mean of 10 x (v + 1), so three values
            // have the means 10, 20 and 30.
            for (int v = 0; v < values; ++v)
                addValue(track, kStart + v * kMinute, 10.0 * (v + 1));
        }
        finish();
        // Comes after finish(), which builds the holders, the views and the time range of the data
        // set.
        interaction.TakeDataSet();
    }

    TTrack& track(std::size_t i) { return *(*renderer.state.content.Tracks)[i]; }
    const TTrackView& view(std::size_t i) const { return renderer.state.views[i]; }
};

} // namespace

TEST(DiagramInteraction, ClickOnALineSelectsTheNextCheckedLineInTheClicksDirection)
{
    struct Case
    {
        const char* name;
        std::vector<bool> checked;
        int lastSelected;
        int clicked;
        std::optional<int> selected; // nothing: the selection stays
    };
    const Case cases[] = {
        {"a checked line is selected itself", {true, true, true}, 0, 2, 2},
        {"the selected line again: nothing", {true, true, true}, 1, 1, std::nullopt},
        {"forward, wrapping to the top", {true, true, false, false, false}, 1, 4, 0},
        {"forward to the next checked line", {true, false, false, true}, 0, 1, 3},
        {"backward, wrapping to the last line", {false, true, false, true, false}, 3, 0, 3},
        {"backward to the previous checked line", {true, false, true, false}, 2, 1, 0},
        {"no checked line: one round, then stays", {false, false, false}, 0, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractionFixture f(c.checked);
        // Both fields hold the selection and are set alike, as an earlier click would leave them;
        // the direction of the search depends on them.
        f.interaction.lastSelected = c.lastSelected;
        f.interaction.SelectedTrackIndex = c.lastSelected;
        EXPECT_EQ(f.interaction.SelectCursor(c.clicked), c.selected);
        EXPECT_EQ(f.interaction.lastSelected, c.selected.value_or(c.lastSelected));
        EXPECT_EQ(f.interaction.SelectedTrackIndex, c.selected.value_or(c.lastSelected));
        // The clicked line is the reference of the value grid and the read-out, checked or not.
        EXPECT_EQ(f.renderer.state.ClickedIndex, c.clicked);
    }
}

TEST(DiagramInteraction, CheckMarksNeverHideTheLastShownTrack)
{
    struct Case
    {
        const char* name;
        std::vector<bool> checked;
        int line;
        bool check;
        int selected;
        bool visible; // the line's track afterwards
    };
    // Unchecking the only shown track would leave an empty diagram, so it is shown again and stays
    // selected. In the other cases of unchecking, the lowest line still checked takes over: with
    // 0, 2 and 3 checked, taking away 2 selects 0.
    const Case cases[] = {
        {"checking a line selects it", {true, false, false}, 2, true, 2, true},
        {"unchecking selects the first checked line",
         {true, false, true, true},
         2,
         false,
         0,
         false},
        {"unchecking the first line", {true, true}, 0, false, 1, false},
        {"the only checked line comes back", {false, true, false}, 1, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractionFixture f(c.checked);
        EXPECT_EQ(f.interaction.ChangeVisibility(c.line, c.check), c.selected);
        // The return value only names the selected line; whether the check mark was accepted has
        // to be read back.
        EXPECT_EQ(f.interaction.isChecked(c.line), c.visible);
        EXPECT_EQ(f.interaction.lastSelected, c.selected);
        EXPECT_EQ(f.renderer.state.ClickedIndex, c.selected);
    }
}

TEST(DiagramInteraction, TimeUnderTheMouseAndTheRightClickRange)
{
    InteractionFixture f({true}, 61); // an hour of values
    f.renderer.state.SelectedStartTime = kStart;
    f.renderer.state.SelectedEndTime = kStart + 60 * kMinute;
    const TDiagramRect plot{100, 50, 700, 450};

    EXPECT_TRUE(TDiagramInteraction::InsidePlot(plot, 101, 51));
    // One point on each edge, in the order left, right, top, bottom; an edge itself counts as
    // outside.
    for (const auto& [x, y] : {std::pair{100, 200}, {700, 200}, {300, 50}, {300, 450}})
        EXPECT_FALSE(TDiagramInteraction::InsidePlot(plot, x, y)) << x << "," << y;

    // 600 pixels for 60 minutes: 10 pixels a minute, to a millionth of a day.
    EXPECT_DOUBLE_EQ(f.interaction.TimeAtX(plot, 100), kStart);
    EXPECT_NEAR((f.interaction.TimeAtX(plot, 400) - kStart) / kMinute, 30, 1e-6 * 1440);
    // X 123 is 23 pixels into the plot, or 2.3 minutes = 0.00159722 days, which rounds to
    // 0.001597.
    EXPECT_NEAR(f.interaction.TimeAtX(plot, 123) - kStart, std::round(2.3 * kMinute * 1e6) / 1e6,
                1e-9);
    // An empty range still spreads the gap tolerance over the plot.
    f.renderer.state.SelectedEndTime = kStart;
    // Start and end are equal, yet the right edge lies 5 seconds later. Rounding to a millionth of
    // a day shifts a time by up to 0.043 seconds, which the tolerance of 0.1 covers.
    EXPECT_NEAR((f.interaction.TimeAtX(plot, 700) - kStart) * 86400, 5, 0.1);

    struct Case
    {
        const char* name;
        double mark, click; // minutes after kStart; mark -1: before any left click
        std::optional<std::pair<double, double>> range;
    };
    // The shown range is still empty at this point, yet the results reach minute 60: the limits
    // come from the data, not from SelectedStartTime and SelectedEndTime.
    const Case cases[] = {
        {"before any left click: from the first data", -1, 20, std::pair{0.0, 20.0}},
        {"after the mark", 10, 40, std::pair{10.0, 40.0}},
        {"before the mark", 40, 10, std::pair{10.0, 40.0}},
        {"at the mark: nothing", 25, 25, std::nullopt},
        {"kept inside the data", -30, 90, std::pair{0.0, 60.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A time stamp of 0 stands for no left click so far.
        f.interaction.CursorTimeStamp = c.mark == -1 ? 0 : kStart + c.mark * kMinute;
        const std::optional<TTimeSpan> range =
            f.interaction.RightClickRange(kStart + c.click * kMinute);
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_NEAR((range->start - kStart) / kMinute, c.range->first, 1e-6);
            EXPECT_NEAR((range->end - kStart) / kMinute, c.range->second, 1e-6);
        }
    }
}

TEST(DiagramInteraction, TimeBarPicksAGapFreePartOfTheSelectedTrack)
{
    InteractionFixture f({true, true}, 3); // minutes 0, 1, 2
    // The second track: minutes 0..2, a gap, minutes 30..32, and a part after the first
    // track's last value.
    TTrack& second = f.track(1);
    // The fixture already gave this track the minutes 0, 1 and 2, so it now has three parts of
    // three values each.
    for (const double m : {30.0, 31.0, 32.0, 90.0, 91.0, 92.0})
        DiagramFixture::addValue(second, kStart + m * kMinute, 5);
    // Both calls are repeated because the holders, the views and the range date from before the
    // added values.
    f.finish();
    f.interaction.TakeDataSet();
    f.interaction.SelectTrack(1);
    EXPECT_EQ(f.interaction.SelectedTrackParts(), 3);

    struct Case
    {
        int position;
        std::optional<std::pair<double, double>> range; // minutes
    };
    // Position 0 is the whole time range, 1 to 3 are the parts in order of time, and a position
    // past the last part gives nothing.
    const Case cases[] = {
        {0, std::pair{0.0, 92.0}},  {1, std::pair{0.0, 2.0}}, {2, std::pair{30.0, 32.0}},
        {3, std::pair{90.0, 92.0}}, {4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const std::optional<TTimeSpan> range = f.interaction.TimeBarRange(c.position);
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_NEAR((range->start - kStart) / kMinute, c.range->first, 1e-6);
            EXPECT_NEAR((range->end - kStart) / kMinute, c.range->second, 1e-6);
        }
    }
}

TEST(DiagramInteraction, AutoScalingCoversWhatTheTrackDrawsInTheShownRange)
{
    struct Value
    {
        double minute, mean, deviation, minimum, maximum;
    };
    struct Case
    {
        const char* name;
        std::uint8_t lineStyle;
        bool percentage; // the component's results carry Deviation in percent
        std::vector<Value> values;
        double low, high;
    };
    // For a plain line only 20 and 40 count: 999 and -99 lie outside the shown hour, and the
    // negative deviation of the value 1000 marks it as below a detection limit.
    const std::vector<Value> mixed = {
        {-5, 999, 0, 0, 0},                                              // before the shown range
        {0, 20, 0.1, 15, 30}, {5, 40, 0.5, 35, 41}, {8, 1000, -1, 0, 0}, // below a detection limit
        {70, -99, 0, 0, 0},                                              // after the shown range
    };
    const std::vector<Value> limitFirst = {
        {-5, 999, 0, 0, 0}, {1, 1000, -1, 0, 1000}, {3, 20, 0, 0, 0}};
    // With deviations as fractions, 40 with 0.5 reaches 40 x 1.5 = 60 and the first value brings
    // in its minimum of 15, hence 15 .. 60. With percentages, 20 with 10 spans 18 .. 22 and 40
    // with 50 spans 20 .. 60, hence 18 .. 60.
    const Case cases[] = {
        {"line: the means", kLineStyleLine, false, mixed, 20, 40},
        {"marks: the means", kLineStyleMarks, false, mixed, 20, 40},
        // The first value starts the extent with its minimum and maximum.
        {"error bars as a fraction", kLineStyleErrorBars, false, mixed, 15, 60},
        {"error bars as a percentage",
         kLineStyleErrorBars,
         true,
         {{0, 20, 10, 18, 22}, {5, 40, 50, 20, 60}},
         18,
         60},
        {"minimum and maximum lines", kLineStyleMinMax, false, mixed, 15, 41},
        {"nothing in the range keeps the scale", kLineStyleLine, false, {{70, 5, 0, 0, 0}}, -3, 7},
        // A value below a detection limit counts when it is the first one in the range.
        {"a detection limit alone", kLineStyleLine, false, {{8, 12, -1, 0, 12}}, 12, 12},
        {"a detection limit first", kLineStyleLine, false, limitFirst, 20, 1000},
        {"a detection limit later",
         kLineStyleLine,
         false,
         {{2, 30, 0, 0, 0}, {8, 12, -1, 0, 12}},
         30,
         30},
        {"a detection limit first between minimum and maximum lines",
         kLineStyleMinMax,
         false,
         {{2, 12, -1, 0, 12}, {8, 30, 0, 25, 35}},
         0,
         35},
        {"a regular recording through the range",
         kLineStyleLine,
         false,
         {{-30, -30, 0, 0, 0},
          {-10, -10, 0, 0, 0},
          {10, 10, 0, 0, 0},
          {30, 30, 0, 0, 0},
          {50, 50, 0, 0, 0},
          {70, 70, 0, 0, 0},
          {90, 90, 0, 0, 0}},
         10,
         50},
        {"times running backwards",
         kLineStyleLine,
         false,
         {{80, 80, 0, 0, 0}, {50, 50, 0, 0, 0}, {20, 20, 0, 0, 0}, {-10, -10, 0, 0, 0}},
         20,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramFixture f;
        TrackSpec spec;
        spec.lineStyle = c.lineStyle;
        // No case computes -3 or 7 from its values, so finding them afterwards means that the
        // scale was kept.
        spec.scaleMin = -3;
        spec.scaleMax = 7;
        TTrack& track = f.addTrack(spec);
        track.Style.AutoScale = true;
        if (c.percentage) {
            // This setting makes the component's deviations percentages. Taken as a fraction, a
            // deviation of 10 on a mean of 20 would span -180 .. 220.
            TComponentInformation& component =
                f.renderer.state.content.ModuleConfiguration->TOVR_Components[track.ComponentIndex];
            component.ComponentType = ctSpectrometer;
            component.ComponentConfiguration[kSpectrometerCalculationModeOffset] = 2;
        }
        for (const Value& v : c.values) {
            DiagramFixture::addValue(track, kStart + v.minute * kMinute, v.mean, v.deviation);
            // addValue() can only place the two evenly around the mean, so they are overwritten
            // here.
            track.Values.back().Result.Minimum = v.minimum;
            track.Values.back().Result.Maximum = v.maximum;
        }
        f.finish();
        TDiagramInteraction interaction(f.renderer.state);
        // ApplyRange() puts the two times in order, so the shown range still starts at kStart.
        interaction.ApplyRange(kStart + 60 * kMinute, kStart); // reversed on purpose
        EXPECT_DOUBLE_EQ(f.renderer.state.SelectedStartTime, kStart);
        EXPECT_DOUBLE_EQ(f.renderer.state.views[0].ScaleMinimum, c.low);
        EXPECT_DOUBLE_EQ(f.renderer.state.views[0].ScaleMaximum, c.high);
        // The style, shared with every card of the file and stored for the instrument, stays.
        EXPECT_DOUBLE_EQ(track.Style.ScaleMinimum, -3);
    }
}

TEST(DiagramInteraction, AMinimumOrMaximumNotComputedLeavesTheScaleAlone)
{
    // The reader stores -5 for a result that could not be computed; the diagram draws a gap.
    struct Case
    {
        const char* name;
        double minimum, maximum; // of the second value
        std::uint8_t notComputed;
        double low, high;
    };
    // The flag decides, not the number: -5 is an ordinary minimum in the first case and extends
    // the scale, while in the second it is passed over and the first value's 15 remains.
    const Case cases[] = {
        {"both computed", -5, 35, 0, -5, 35},
        {"minimum not computed", -5, 35, kNotComputedMinimum, 15, 35},
        {"maximum not computed", 18, -5, kNotComputedMaximum, 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramFixture f;
        TrackSpec spec;
        spec.lineStyle = kLineStyleMinMax;
        TTrack& track = f.addTrack(spec);
        track.Style.AutoScale = true;
        DiagramFixture::addValue(track, kStart + 10 * kMinute, 20);
        track.Values.back().Result.Minimum = 15;
        track.Values.back().Result.Maximum = 30;
        DiagramFixture::addValue(track, kStart + 20 * kMinute, 22);
        track.Values.back().Result.Minimum = c.minimum;
        track.Values.back().Result.Maximum = c.maximum;
        track.Values.back().NotComputed = c.notComputed;
        f.finish();
        TDiagramInteraction interaction(f.renderer.state);
        interaction.ApplyRange(kStart, kStart + 60 * kMinute);
        EXPECT_DOUBLE_EQ(f.renderer.state.views[0].ScaleMinimum, c.low);
        EXPECT_DOUBLE_EQ(f.renderer.state.views[0].ScaleMaximum, c.high);
    }
}

TEST(DiagramInteraction, AValueBelowADetectionLimitAloneInTheRangeIsDrawnOnThePlot)
{
    DiagramFixture f;
    TrackSpec spec;
    spec.color = 0x0000FF;
    spec.lineStyle = kLineStyleMarks;
    TTrack& track = f.addTrack(spec);
    track.Style.AutoScale = true;
    DiagramFixture::addValue(track, kStart, 500);
    DiagramFixture::addValue(track, kStart + 30 * kMinute, 12, -1);
    DiagramFixture::addValue(track, kStart + 60 * kMinute, 480);
    f.finish();
    TDiagramInteraction interaction(f.renderer.state);
    interaction.ApplyRange(kStart, kStart + 60 * kMinute);
    // Over the whole hour the scale is 480 .. 500, because the 12 is not the first value in the
    // range. Once it is the only one, the scale has to move to 12 .. 12; on the old scale its mark
    // would lie off the plot.
    interaction.ApplyRange(kStart + 20 * kMinute, kStart + 40 * kMinute);

    // The minimum and maximum of the scale are equal here, and the drawing still has to place the
    // value.
    const QImage image = f.draw(800, 500);
    const TDiagramRect& plot = f.renderer.DiagramRect;
    int marked = 0;
    // Leaves out the edges of the plot, so that only pixels inside it count.
    for (int y = plot.top + 1; y < plot.bottom; ++y) {
        for (int x = plot.left + 1; x < plot.right; ++x)
            marked += image.pixel(x, y) == rgbOf(spec.color) ? 1 : 0;
    }
    EXPECT_GT(marked, 0);
}

TEST(DiagramInteraction, OnlyShownTracksScaleAutomaticallyAndFixedScalesFollowTheirStyle)
{
    InteractionFixture f({true, false, true}); // means 10, 20, 30
    // The styles change after finish() has built the views, so AutoScaleTracks() must read the
    // styles themselves for these settings to take effect.
    f.track(0).Style.AutoScale = true;
    f.track(1).Style.AutoScale = true;
    f.track(2).Style.AutoScale = false;
    f.track(2).Style.ScaleMinimum = -50; // changed in the style dialog
    f.interaction.AutoScaleTracks();
    EXPECT_DOUBLE_EQ(f.view(0).ScaleMinimum, 10);
    EXPECT_DOUBLE_EQ(f.view(0).ScaleMaximum, 30);
    EXPECT_DOUBLE_EQ(f.view(1).ScaleMaximum, 100); // hidden: as stored
    EXPECT_DOUBLE_EQ(f.view(2).ScaleMinimum, -50);

    // Shown again, it scales at once.
    f.interaction.ChangeVisibility(1, true);
    EXPECT_DOUBLE_EQ(f.view(1).ScaleMaximum, 30);
}

TEST(DiagramInteraction, ViewSettingsDefaultToBothGridsOnALightSheet)
{
    const RSettings defaults = TDiagramInteraction::ViewSettingsOrDefault(RSettings{});
    EXPECT_TRUE(defaults.Valid);
    EXPECT_TRUE(defaults.GridTime);
    EXPECT_TRUE(defaults.GridValues);
    EXPECT_FALSE(defaults.BlackSheet);
    // Settings marked valid come back as they are, even with the time grid off; the defaults do
    // not fill in single fields.
    const RSettings stored{true, false, true, true};
    const RSettings kept = TDiagramInteraction::ViewSettingsOrDefault(stored);
    EXPECT_FALSE(kept.GridTime);
    EXPECT_TRUE(kept.BlackSheet);
}
