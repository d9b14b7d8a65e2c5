/*
 * Checks how a track's values are grouped into time ranges of even step, and how a value is looked
 * up by time. The helpers build tracks from second offsets and turn the resulting ranges back into
 * seconds, so the tables can be read without day fractions. The holder works on a raw pointer to a
 * track owned by the test, and its ranges point at the values inside that track. The ranges
 * therefore have to be fetched again after the track has grown.
 */
#include "core/model/track_holder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr TDateTime kStart = 45293.25; // 2 January 2024 06:00

// Time stamps count in days, so 60 seconds add 60 / 86400, about 0.000694.
TDateTime at(double seconds)
{
    return kStart + seconds / kSecondsPerDay;
}

std::unique_ptr<TTrack> trackAt(const std::vector<double>& seconds)
{
    auto track = std::make_unique<TTrack>();
    for (const double s : seconds) {
        TTrackValue v;
        v.TimeStamp = at(s);
        // The mean value repeats the second offset and so serves as a label: it tells which value
        // landed in which range without comparing time stamps.
        v.Result.MeanValue = s;
        track->Values.push_back(v);
    }
    return track;
}

// A range as seconds: start, end, step and the values' seconds.
struct Range
{
    double start, end, step;
    std::vector<double> values;
};

std::vector<Range> rangesOf(TTrackHolder& holder)
{
    std::vector<Range> out;
    for (const RTimeRange& r : holder.getTrackParts()) {
        Range range{(r.StartDate - kStart) * kSecondsPerDay,
                    (r.EndDate - kStart) * kSecondsPerDay,
                    r.Steps * kSecondsPerDay,
                    {}};
        for (const PTrackValue v : r.values)
            range.values.push_back(v->Result.MeanValue);
        out.push_back(range);
    }
    return out;
}

} // namespace

TEST(TrackHolder, SplitsATrackWhereTheStepChanges)
{
    struct Case
    {
        std::vector<double> seconds;
        std::vector<Range> ranges;
    };
    // A step may differ slightly from that of its range: after 60, a step of 63 (5 % more) still
    // joins, while 66 (10 % more) splits. When the third value does not confirm the step of the
    // first two, the first stays alone with step 0 and the second opens the next range, as in 0 |
    // 60, 126. A range that already has three values keeps them all, as in 0, 60, 120 | 600, 660.
    // The reported step is the first one, 60 for the steps 60, 59, 58, 57, and not their mean.
    const Case cases[] = {
        {{0, 60, 120, 180}, {{0, 180, 60, {0, 60, 120, 180}}}},
        {{0, 60, 300, 360, 420},
         {{0, 0, 0, {0}}, {60, 60, 0, {60}}, {300, 420, 60, {300, 360, 420}}}},
        {{0, 60, 123}, {{0, 123, 60, {0, 60, 123}}}},
        {{0, 60, 126}, {{0, 0, 0, {0}}, {60, 126, 66, {60, 126}}}},
        {{0, 60, 120, 600, 660}, {{0, 120, 60, {0, 60, 120}}, {600, 660, 60, {600, 660}}}},
        {{0, 60, 119, 177, 234}, {{0, 234, 60, {0, 60, 119, 177, 234}}}},
        {{30}, {{30, 30, 0, {30}}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds.size() << " values");
        auto track = trackAt(c.seconds);
        // The holder gets a plain pointer, so the track must stay alive while the holder is used.
        TTrackHolder holder(track.get());
        const std::vector<Range> got = rangesOf(holder);
        ASSERT_EQ(got.size(), c.ranges.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            // Near day 45293 a double resolves roughly 0.6 microseconds, so times are compared
            // with a tolerance of a millisecond. The labels are copied unchanged and can be
            // compared exactly.
            EXPECT_NEAR(got[i].start, c.ranges[i].start, 1e-3);
            EXPECT_NEAR(got[i].end, c.ranges[i].end, 1e-3);
            EXPECT_NEAR(got[i].step, c.ranges[i].step, 1e-3);
            EXPECT_EQ(got[i].values, c.ranges[i].values);
        }
    }
}

TEST(TrackHolder, RangesPointIntoTheTrackAndFollowItsChanges)
{
    auto track = trackAt({0, 60, 120});
    TTrackHolder holder(track.get());
    const auto& parts = holder.getTrackParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts.front().values.front(), &track->Values.front());
    // Without a change to the track a second call returns the same list object.
    EXPECT_EQ(&holder.getTrackParts(), &parts);

    // A value appended later (the vector may move) never leaves a range pointing at freed memory.
    for (int i = 0; i < 100; ++i) {
        TTrackValue v;
        v.TimeStamp = at(180 + 60 * i);
        v.Result.MeanValue = 180 + 60 * i;
        track->Values.push_back(v);
    }
    // The added values run from 180 to 6120 seconds at the old 60 second step, so they extend the
    // one range to 3 + 100 values.
    const auto& rebuilt = holder.getTrackParts();
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt.front().values.size(), 103u);
    EXPECT_EQ(rebuilt.front().values.back(), &track->Values.back());

    // A holder without a track is valid and simply has no ranges.
    TTrackHolder empty(nullptr);
    EXPECT_TRUE(empty.getTrackParts().empty());
    EXPECT_EQ(empty.current_integral, 0.0);
}

TEST(TrackHolder, RangeIncludesBothEnds)
{
    RTimeRange r;
    r.StartDate = 10;
    r.EndDate = 11;
    EXPECT_TRUE(r.isInRange(10));
    EXPECT_TRUE(r.isInRange(11));
    EXPECT_TRUE(r.isInRange(10.5));
    EXPECT_FALSE(r.isInRange(9.999));
    EXPECT_FALSE(r.isInRange(11.001));
}

TEST(TrackHolder, FindsTheValueAtOrAfterATime)
{
    auto track = trackAt({0, 60, 120});
    const std::vector<std::uint8_t> raw{1, 2, 3};
    track->Values[1].BasicData = MakeBasicData(raw);
    TTrackValue found;
    ASSERT_TRUE(FindTrackValueAtOrAfter(track.get(), at(-10), found));
    EXPECT_EQ(found.Result.MeanValue, 0);
    // at(60) repeats the arithmetic that made the stored stamp, so both are the same double and
    // the equal case is really met.
    ASSERT_TRUE(FindTrackValueAtOrAfter(track.get(), at(60), found));
    EXPECT_EQ(found.Result.MeanValue, 60);
    EXPECT_TRUE(std::ranges::equal(found.BasicData.Buffer(), raw));
    ASSERT_TRUE(FindTrackValueAtOrAfter(track.get(), at(61), found));
    EXPECT_EQ(found.Result.MeanValue, 120);

    // The -7 is a marker: a failed search, past the last value or without a track, must leave the
    // caller's value as it was.
    found.Result.MeanValue = -7;
    EXPECT_FALSE(FindTrackValueAtOrAfter(track.get(), at(121), found));
    EXPECT_FALSE(FindTrackValueAtOrAfter(nullptr, at(0), found));
    EXPECT_EQ(found.Result.MeanValue, -7);
}

TEST(TrackHolder, SupportTypes)
{
    const TCoordinates c = TCoordinates::CreateNew();
    EXPECT_EQ(c.x, -1);
    EXPECT_EQ(c.y, -1);
    EXPECT_EQ(c.max, -1);
    EXPECT_EQ(c.min, -1);
    EXPECT_EQ(c.deviation, -1);
    EXPECT_EQ(c.distance, -1);
    EXPECT_EQ(IntegerHolder(42).value, 42);
    EXPECT_TRUE(BooleanHolder(true).value);
}
