/*
 * Checks two ways of reducing a track list to one time span. GlobalTimeRange widens a lone value
 * in the first track by a minute on each side and reports an invalid span when there are no
 * values, while DataTimeRange gives the bare earliest and latest time. Both have to cope with
 * records that are out of time order. The cases are written in minutes relative to kDay, and
 * tracksAt turns them into tracks.
 */
#include "diagram/diagram_range.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr TDateTime kDay = 45356;
constexpr double kMinute = 1.0 / 1440;

TTrackList tracksAt(const std::vector<std::vector<double>>& minutes)
{
    TTrackList tracks;
    for (const auto& list : minutes) {
        auto track = std::make_unique<TTrack>();
        for (const double m : list) {
            TTrackValue v;
            v.TimeStamp = kDay + m * kMinute;
            track->Values.push_back(v);
        }
        if (!list.empty()) {
            // These are the times of the first and last record, not the extremes: for 600, 610,
            // 620, -9000, -8990 they are 600 and -8990, while the expected span is -9000 to 620.
            track->FirstTimeStamp = kDay + list.front() * kMinute;
            track->LastTimeStamp = kDay + list.back() * kMinute;
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

} // namespace

TEST(DiagramRange, GlobalRangeOverAllTracks)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<double>> minutes;
        bool valid;
        double start, end; // minutes
    };
    // A lone 100 in the first track becomes 99 to 101; a second track of 100.5 to 130 then moves
    // only the end, giving 99 to 130.
    const Case cases[] = {
        {"one track", {{10, 20, 30}}, true, 10, 30},
        {"wider second track", {{10, 20}, {5, 40}}, true, 5, 40},
        {"single first value", {{100}}, true, 99, 101},
        {"single first value, later track", {{100}, {100.5, 130}}, true, 99, 130},
        {"empty first track", {{}, {3, 4}}, true, 3, 4},
        // A clock reset: later records carry earlier times.
        {"times out of order", {{600, 610, 620, -9000, -8990}}, true, -9000, 620},
        {"no values", {{}, {}}, false, 0, 0},
        {"no tracks", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTrackList tracks = tracksAt(c.minutes);
        const TTimeSpan span = GlobalTimeRange(tracks);
        EXPECT_EQ(span.valid, c.valid);
        // The bounds of an invalid span are left unchecked.
        if (!c.valid)
            continue;
        EXPECT_NEAR((span.start - kDay) / kMinute, c.start, 1e-6);
        EXPECT_NEAR((span.end - kDay) / kMinute, c.end, 1e-6);
    }
}

TEST(DiagramRange, DataRangeRunsFromTheEarliestToTheLatestValue)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<double>> minutes;
        double start, end; // minutes
    };
    const Case cases[] = {
        {"single value stays unwidened", {{100}}, 100, 100},
        {"times out of order", {{600, 610, -9000, -8990}, {5, 700}}, -9000, 700},
        {"empty track left out", {{}, {3, 4}}, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTimeSpan span = DataTimeRange(tracksAt(c.minutes));
        ASSERT_TRUE(span.valid);
        EXPECT_NEAR((span.start - kDay) / kMinute, c.start, 1e-6);
        EXPECT_NEAR((span.end - kDay) / kMinute, c.end, 1e-6);
    }
}
