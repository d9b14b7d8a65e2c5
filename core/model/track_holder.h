#pragma once
// The diagram draws a track as gap-free pieces: wherever the sampling interval changes or samples
// are missing the line breaks. A track holder splits its track into such time ranges on first
// use; the small support types below serve the diagram and the track style dialog.

#include "core/model/records.h"

#include <cstdint>
#include <vector>

// Steps that differ by no more than this still belong to one range.
constexpr TDateTime kTrackGapTolerance = 5.0 / kSecondsPerDay;

// One gap-free piece of a track.
struct RTimeRange
{
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    TDateTime Steps = 0;             // sampling step in days; 0 for a range of one value
    std::vector<PTrackValue> values; // into the track's Values, in time order

    bool isInRange(TDateTime time) const { return StartDate <= time && time <= EndDate; }
};

// Splits a value list into ranges: a range's step is fixed by its first two values, a second
// value joins only when the step after it agrees with the step before it, every later value when
// its step differs from the range's step by at most kTrackGapTolerance.
std::vector<RTimeRange> SplitIntoTimeRanges(std::vector<TTrackValue>& values);

class TTrackHolder
{
public:
    explicit TTrackHolder(PTrack track) : Track(track) {}

    // The ranges of the track, built on the first call. Built again when the track's value list
    // was changed since, so that no range ever points at a value that moved.
    const std::vector<RTimeRange>& getTrackParts();

    PTrack Track;                // not owned
    double current_integral = 0; // running integral of the diagram's integral display

private:
    std::vector<RTimeRange> _TrackParts;
    bool built_ = false;
    const TTrackValue* builtData_ = nullptr;
    std::size_t builtSize_ = 0;
};

// Copies the first value at or after `time` (raw data included) into `value`; false, with
// `value` untouched, when there is none.
bool FindTrackValueAtOrAfter(const TTrack* track, TDateTime time, TTrackValue& value);

// Pixel positions of a drawn value; -1 means not placed.
struct TCoordinates
{
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t max = -1;
    std::int32_t min = -1;
    std::int32_t deviation = -1;
    std::int32_t distance = -1;

    static TCoordinates CreateNew() { return TCoordinates(); }
};

// Data attached to list items of the track style dialog.
struct IntegerHolder
{
    explicit IntegerHolder(std::int32_t v) : value(v) {}
    std::int32_t value;
};

struct BooleanHolder
{
    explicit BooleanHolder(bool v) : value(v) {}
    bool value;
};
