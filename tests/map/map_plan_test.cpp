/*
 * Checks the step that decides what the map shows, before anything is drawn: markers with titles,
 * the bounds to zoom to, a caption, or hiding the map. Tracks are built from short lists of fixes
 * given in hours of one day, and the plan is asked for a range in the same hours. The cases then
 * separate three questions: whether the first value has a valid fix, which values in the range get
 * a marker, and which positions widen the bounds. A single value without a track has its own
 * planning function and is tested last.
 */
#include "core/text/datetime.h"
#include "map/map_plan.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr TDateTime kDay = 45352; // 2024-03-01
// Time stamps count days, so an hour is a fraction of one.
constexpr double kHour = 1.0 / 24;

// One track value. Most cases give just the hour and the position; the defaults supply a harmless
// mean and a status that counts as a valid fix.
struct Fix
{
    double hour;
    double lattitude;
    double longitude;
    double mean = 1;
    std::uint8_t status = 1;
};

TTrack trackOf(std::initializer_list<Fix> fixes)
{
    TTrack track;
    // The name appears in titles and caption, the unit in the titles alone.
    track.TrackValue = QStringLiteral("Rn-222");
    track.TrackUnit = QStringLiteral("Bq/m³");
    for (const Fix& fix : fixes) {
        TTrackValue value;
        value.TimeStamp = kDay + fix.hour * kHour;
        value.GlobalPosition.GPS_Status = fix.status;
        value.GlobalPosition.Lattitude = fix.lattitude;
        value.GlobalPosition.Longitude = fix.longitude;
        value.Result.MeanValue = fix.mean;
        track.Values.push_back(value);
    }
    return track;
}

TMapPlan planHours(const TTrack& track, double fromHour, double toHour)
{
    // The limits are computed with the same expression as the time stamps in trackOf. A value at
    // hour 3 and a range ending at hour 3 are therefore the same double, and the edge is tested
    // exactly.
    return PlanTrackDrawing(&track, kDay + fromHour * kHour, kDay + toHour * kHour,
                            DefaultFormatSettings());
}

void expectCorners(const TGeoBounds& bounds, TGeoPoint southWest, TGeoPoint northEast)
{
    // A fatal failure here leaves just this helper, before corners of empty bounds are read; the
    // calling test goes on.
    ASSERT_FALSE(bounds.IsEmpty());
    EXPECT_DOUBLE_EQ(bounds.SouthWest().Lattitude, southWest.Lattitude);
    EXPECT_DOUBLE_EQ(bounds.SouthWest().Longitude, southWest.Longitude);
    EXPECT_DOUBLE_EQ(bounds.NorthEast().Lattitude, northEast.Lattitude);
    EXPECT_DOUBLE_EQ(bounds.NorthEast().Longitude, northEast.Longitude);
}

TEST(MapPlan, MarksTheRangeAndSpansFromTheFirstValue)
{
    // The first value lies before the range: it gets no marker but is a corner of the view.
    const TTrack track = trackOf({{0, 47.0, 8.0},
                                  {1, 47.1, 8.1, 123.456},
                                  {2, 47.2, 8.2, 0.004},
                                  {3, 47.3, 8.3, -5},
                                  {4, 47.9, 8.9}});
    // Hours 1, 2 and 3 are marked, the end of the range included. Hour 4 lies after it and must
    // not widen the bounds, so the north-east corner is 47.3, 8.3 and not 47.9, 8.9.
    const TMapPlan plan = planHours(track, 0.5, 3);
    EXPECT_FALSE(plan.Hide);
    ASSERT_EQ(plan.Markers.size(), 3u);
    // Means are shown with two decimals: 123.456 is rounded up to 123.46 and 0.004 becomes 0.00.
    EXPECT_EQ(plan.Markers[0].Title, QStringLiteral("Rn-222: 123.46Bq/m³"));
    EXPECT_EQ(plan.Markers[1].Title, QStringLiteral("Rn-222: 0.00Bq/m³"));
    EXPECT_EQ(plan.Markers[2].Title, QStringLiteral("Rn-222: -5.00Bq/m³"));
    EXPECT_DOUBLE_EQ(plan.Markers[2].Position.Lattitude, 47.3);
    EXPECT_DOUBLE_EQ(plan.Markers[2].Position.Longitude, 8.3);
    EXPECT_TRUE(plan.ZoomToBounds);
    expectCorners(plan.Bounds, {47.0, 8.0}, {47.3, 8.3});
    EXPECT_FALSE(plan.ZoomLevel.has_value());
    EXPECT_EQ(plan.Caption, QStringLiteral("Rn-222 1-3-24 00:30:00 - 1-3-24 03:00:00"));
}

TEST(MapPlan, ValuesWithoutPositionGetNoMarkerAndWidenNothing)
{
    struct Case
    {
        const char* name;
        TTrack track;
        std::size_t markers;
        TGeoPoint southWest;
        TGeoPoint northEast;
    };
    // Zero in both coordinates means no position, while a single zero is a real one. Corners are
    // taken per coordinate, so they can mix markers: 47.2, 8.2 and 47.1, 8.4 span from 47.1, 8.2
    // to 47.2, 8.4. Latitudes of exactly 90 count as positions but enter the bounds clamped to the
    // Mercator limit.
    const Case cases[] = {
        {"last value of the range holds zeros",
         trackOf({{0, 47.0, 8.0}, {1, 47.2, 8.2}, {2, 0, 0}}),
         2,
         {47.0, 8.0},
         {47.2, 8.2}},
        {"zeros in the middle",
         trackOf({{0, 47.0, 8.0}, {1, 0, 0}, {2, 47.2, 8.2}}),
         2,
         {47.0, 8.0},
         {47.2, 8.2}},
        {"not a number",
         trackOf({{0, 47.0, 8.0}, {1, kNaN, 8.5}, {2, 47.2, kNaN}}),
         1,
         {47.0, 8.0},
         {47.0, 8.0}},
        {"one coordinate 0 is a position",
         trackOf({{0, 47.0, 8.0}, {1, 0, 8.2}}),
         2,
         {0, 8.0},
         {47.0, 8.2}},
        {"a marker beyond the first and the last",
         trackOf({{0, 47.0, 8.0}, {1, 47.5, 8.9}, {2, 47.2, 8.2}}),
         3,
         {47.0, 8.0},
         {47.5, 8.9}},
        {"first value at zeros",
         trackOf({{0, 0, 0}, {1, 47.2, 8.2}, {2, 47.1, 8.4}}),
         2,
         {47.1, 8.2},
         {47.2, 8.4}},
        {"latitudes beyond the poles",
         trackOf({{0, 47.0, 8.0}, {1, 95, 8.2}, {2, -90.5, 8.2}, {3, 47.2, 8.2}}),
         2,
         {47.0, 8.0},
         {47.2, 8.2}},
        {"longitudes beyond the date line",
         trackOf({{0, 47.0, 8.0}, {1, 47.1, 180.5}, {2, 47.1, -200}, {3, 47.2, 8.2}}),
         2,
         {47.0, 8.0},
         {47.2, 8.2}},
        {"first value beyond the pole",
         trackOf({{0, 91, 8.0}, {1, 47.2, 8.2}, {2, 47.1, 8.4}}),
         2,
         {47.1, 8.2},
         {47.2, 8.4}},
        {"the poles and the date line are positions",
         trackOf({{0, 90, -180}, {1, -90, 180}}),
         2,
         {-kMaxMercatorLatitude, -180},
         {kMaxMercatorLatitude, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hours 0 to 3 take in every value of the cases, so a missing marker is due to its
        // position and not to its time.
        const TMapPlan plan = planHours(c.track, 0, 3);
        EXPECT_FALSE(plan.Hide);
        EXPECT_EQ(plan.Markers.size(), c.markers);
        EXPECT_TRUE(plan.ZoomToBounds);
        expectCorners(plan.Bounds, c.southWest, c.northEast);
    }
}

TEST(MapPlan, NoMarkerShowsTheWholeWorld)
{
    // Both values miss the range from 0.5 to 3. In the second track hours 1 and 2 are inside it
    // but have no usable position.
    const TTrack outside = trackOf({{0, 47.0, 8.0}, {9, 47.2, 8.2}});
    const TTrack withoutPositions = trackOf({{0, 47.0, 8.0}, {1, 0, 0}, {2, kNaN, 8.0}});
    for (const TTrack* track : {&outside, &withoutPositions}) {
        const TMapPlan plan = planHours(*track, 0.5, 3);
        EXPECT_FALSE(plan.Hide);
        EXPECT_TRUE(plan.Markers.empty());
        EXPECT_TRUE(plan.ZoomToBounds);
        // The first value has a position, yet without a marker it does not count as a corner
        // either. Empty bounds combined with ZoomToBounds stand for the whole world.
        EXPECT_TRUE(plan.Bounds.IsEmpty());
        EXPECT_TRUE(plan.Caption.has_value());
    }
}

TEST(MapPlan, NoValidFirstFixHidesTheMap)
{
    // The first value's status decides: later values with a good status do not bring the map back.
    // Status 255 hides it just as 0 does.
    const TTrack noFix = trackOf({{0, 47.0, 8.0, 1, 0}, {1, 47.1, 8.1}, {2, 47.2, 8.2}});
    const TTrack withoutGps = trackOf({{0, 47.0, 8.0, 1, 255}});
    const TTrack empty = trackOf({});
    // The cast gives the list a single element type; with a bare nullptr the type of the list
    // could not be deduced.
    for (const TTrack* track : {&noFix, &withoutGps, &empty, static_cast<const TTrack*>(nullptr)}) {
        // Called directly because planHours takes a reference and cannot pass a null track.
        const TMapPlan plan = PlanTrackDrawing(track, kDay, kDay + 1, DefaultFormatSettings());
        EXPECT_TRUE(plan.Hide);
        EXPECT_TRUE(plan.Markers.empty());
        EXPECT_FALSE(plan.Caption.has_value());
    }
}

TEST(MapPlan, RegionalFormatShapesTitlesAndCaption)
{
    TFormatSettings regional = DefaultFormatSettings();
    regional.DecimalSeparator = QLatin1Char(',');
    regional.DateSeparator = QLatin1Char('.');
    // The slashes are placeholders for the date separator, so the caption shows 01.03.2024 with
    // dots.
    regional.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    const TTrack track = trackOf({{0, 47.0, 8.0, 1234.5}});
    const TMapPlan plan = PlanTrackDrawing(&track, kDay, kDay + kHour, regional);
    ASSERT_EQ(plan.Markers.size(), 1u);
    EXPECT_EQ(plan.Markers[0].Title, QStringLiteral("Rn-222: 1234,50Bq/m³"));
    // The range starts at midnight, and a time of exactly 00:00:00 is left out of the caption; the
    // end at 01:00:00 keeps its time.
    EXPECT_EQ(plan.Caption, QStringLiteral("Rn-222 01.03.2024 - 01.03.2024 01:00:00"));
}

TEST(MapPlan, SingleValue)
{
    struct Case
    {
        double lattitude;
        double longitude;
        const char* value;
        bool marked;
    };
    // The position rules are those of a track, with one more condition: an empty value text gives
    // no marker even at a good position.
    const Case cases[] = {
        {47.1, 8.2, "12 Bq/m³", true}, {0, 8.2, "3", true},
        {47.1, 8.2, "", false},        {0, 0, "3", false},
        {kNaN, 8.2, "3", false},       {95, 8.2, "3", false},
        {47.1, -180.01, "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const TMapPlan plan = PlanSingleValue(c.lattitude, c.longitude, QStringLiteral("Rn"),
                                              QString::fromUtf8(c.value));
        EXPECT_FALSE(plan.Hide);
        // Unlike a track without markers, an unmarked single value does not ask for a zoom to the
        // whole world.
        EXPECT_EQ(plan.ZoomToBounds, c.marked);
        ASSERT_EQ(plan.Markers.size(), c.marked ? 1u : 0u);
        if (!c.marked)
            continue;
        EXPECT_EQ(plan.Markers[0].Title, QStringLiteral("Rn: ") + QString::fromUtf8(c.value));
        // One point is both corners, so the bounds have no extent; the plan therefore comes with a
        // fixed zoom level.
        expectCorners(plan.Bounds, {c.lattitude, c.longitude}, {c.lattitude, c.longitude});
        EXPECT_EQ(plan.ZoomLevel, kSingleValueZoom);
    }
}

} // namespace
