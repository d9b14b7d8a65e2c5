/*
 * Cuts the values of a track into runs of even sampling and keeps the result for repeated use. The
 * split makes one pass and holds a single open range, which is closed when a step does not fit.
 * Ranges point into the track's own value list, so the holder compares that list's address and
 * length with those of the last build before it returns the kept ranges.
 */
#include "core/model/track_holder.h"

#include <cmath>

namespace {

RTimeRange openRange(TTrackValue& value)
{
    RTimeRange range;
    range.StartDate = value.TimeStamp;
    range.EndDate = value.TimeStamp;
    range.values.push_back(&value);
    return range;
}

} // namespace

std::vector<RTimeRange> SplitIntoTimeRanges(std::vector<TTrackValue>& values)
{
    std::vector<RTimeRange> ranges;
    if (values.empty())
        return ranges;
    RTimeRange open = openRange(values.front());
    for (std::size_t i = 1; i < values.size(); ++i) {
        TTrackValue& v = values[i];
        const TDateTime t = v.TimeStamp;
        bool breaks = false;
        if (open.EndDate != open.StartDate) {
            // With a step of 60 s, a value 64 s after the last one joins and a value 66 s after it
            // opens a new range.
            breaks = std::abs(t - open.EndDate - open.Steps) > kTrackGapTolerance;
        } else if (i + 1 < values.size()) {
            // A second value joins only when the step after it confirms the step before it.
            const TDateTime t2 = values[i + 1].TimeStamp;
            // For values at 0, 60 and 600 s the steps are 60 and 540 s, so the value at 0 stays
            // alone. The last value of the list has no following step to compare and joins
            // unchecked.
            breaks = std::abs((t2 - t) - (t - open.EndDate)) > kTrackGapTolerance;
        }
        if (breaks) {
            ranges.push_back(std::move(open));
            open = openRange(v);
            continue;
        }
        if (open.EndDate == open.StartDate)
            open.Steps = t - open.EndDate;
        open.EndDate = t;
        open.values.push_back(&v);
    }
    ranges.push_back(std::move(open));
    return ranges;
}

const std::vector<RTimeRange>& TTrackHolder::getTrackParts()
{
    const TTrackValue* data = Track ? Track->Values.data() : nullptr;
    const std::size_t size = Track ? Track->Values.size() : 0;
    if (built_ && data == builtData_ && size == builtSize_)
        return _TrackParts;
    _TrackParts = Track ? SplitIntoTimeRanges(Track->Values) : std::vector<RTimeRange>();
    built_ = true;
    builtData_ = data;
    builtSize_ = size;
    return _TrackParts;
}

// Returns the first match in list order, which is the earliest one only because the values are in
// time order.
bool FindTrackValueAtOrAfter(const TTrack* track, TDateTime time, TTrackValue& value)
{
    if (!track)
        return false;
    for (const TTrackValue& v : track->Values) {
        if (v.TimeStamp >= time) {
            value = v;
            return true;
        }
    }
    return false;
}
