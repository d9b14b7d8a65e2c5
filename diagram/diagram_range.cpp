#include "diagram/diagram_range.h"

#include <algorithm>

namespace {

constexpr TDateTime kOneMinute = 1.0 / 1440;

// The earliest and latest time stamp of a track. An instrument whose clock was reset writes
// later records with earlier times, so neither the first nor the last value need be either.
TTimeSpan valueSpan(const TTrack& track)
{
    TTimeSpan span;
    if (track.Values.empty())
        return span;
    const auto [earliest, latest] = std::minmax_element(
        track.Values.begin(), track.Values.end(),
        [](const TTrackValue& a, const TTrackValue& b) { return a.TimeStamp < b.TimeStamp; });
    return TTimeSpan{earliest->TimeStamp, latest->TimeStamp, true};
}

void widenBy(TTimeSpan& span, const TTimeSpan& other)
{
    if (!other.valid)
        return;
    span.start = span.valid ? std::min(span.start, other.start) : other.start;
    span.end = span.valid ? std::max(span.end, other.end) : other.end;
    span.valid = true;
}

} // namespace

TTimeSpan GlobalTimeRange(const TTrackList& tracks)
{
    TTimeSpan span;
    if (!tracks.empty()) {
        span = valueSpan(*tracks.front());
        if (span.valid && span.start == span.end) {
            span.start -= kOneMinute;
            span.end += kOneMinute;
        }
    }
    for (const auto& track : tracks)
        widenBy(span, valueSpan(*track));
    return span;
}

TTimeSpan DataTimeRange(const TTrackList& tracks)
{
    TTimeSpan span;
    for (const auto& track : tracks)
        widenBy(span, valueSpan(*track));
    return span;
}
