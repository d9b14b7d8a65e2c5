#include "diagram/diagram_range.h"

#include <algorithm>

namespace {

constexpr TDateTime kOneMinute = 1.0 / 1440;

} // namespace

TTimeSpan GlobalTimeRange(const TTrackList& tracks)
{
    TTimeSpan span;
    if (!tracks.empty() && !tracks.front()->Values.empty()) {
        span.start = tracks.front()->Values.front().TimeStamp;
        span.end = tracks.front()->Values.back().TimeStamp;
        if (span.start == span.end) {
            span.start -= kOneMinute;
            span.end += kOneMinute;
        }
        span.valid = true;
    }
    for (const auto& track : tracks) {
        if (track->Values.empty())
            continue;
        const TDateTime first = track->Values.front().TimeStamp;
        const TDateTime last = track->Values.back().TimeStamp;
        span.start = span.valid ? std::min(span.start, first) : first;
        span.end = span.valid ? std::max(span.end, last) : last;
        span.valid = true;
    }
    return span;
}

TTimeSpan DataTimeRange(const TTrackList& tracks)
{
    TTimeSpan span;
    for (const auto& track : tracks) {
        span.start =
            span.valid ? std::min(span.start, track->FirstTimeStamp) : track->FirstTimeStamp;
        span.end = span.valid ? std::max(span.end, track->LastTimeStamp) : track->LastTimeStamp;
        span.valid = true;
    }
    return span;
}
