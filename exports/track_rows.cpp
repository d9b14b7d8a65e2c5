/*
 * Merges several tracks into rows that share a time stamp. The TTrackRows constructor picks the
 * tracks that take part and sets each to its first value in the range. NextRow then moves to the
 * next time, and ValueAtRow and RowPosition read the row it stands on, so it must be called before
 * them. The merge relies on each track's values being in time order.
 */
#include "exports/track_rows.h"

#include <algorithm>

namespace {

// Index of the first value at or after `time`; the size of Values when there is none.
std::size_t firstAtOrAfter(const TTrack& track, TDateTime time)
{
    const auto it = std::find_if(track.Values.begin(), track.Values.end(),
                                 [time](const TTrackValue& v) { return v.TimeStamp >= time; });
    return static_cast<std::size_t>(it - track.Values.begin());
}

TShownTrack storedView(const TTrack& track)
{
    return TShownTrack{track.Visible, track.TrackValue, track.TrackUnit};
}

} // namespace

// Shown matches Tracks by position. Without it, or past its end, the track's own settings apply,
// and Tracks and its entry must then not be null.
TShownTrack TTrackRange::ShownAt(std::size_t index) const
{
    if (Shown && index < Shown->size())
        return (*Shown)[index];
    return storedView(*(*Tracks)[index]);
}

// Looks the track up by address to find its position; a track outside the list gets its stored
// view.
TShownTrack TTrackRange::ShownOf(const TTrack& track) const
{
    for (std::size_t i = 0; Tracks && i < Tracks->size(); ++i)
        if ((*Tracks)[i].get() == &track)
            return ShownAt(i);
    return storedView(track);
}

TTrackRows::TTrackRows(const TTrackRange& range) : end_(range.End)
{
    if (!range.Tracks)
        return;
    for (std::size_t index = 0; index < range.Tracks->size(); ++index) {
        const TTrack* track = (*range.Tracks)[index].get();
        // The limit counts the tracks taken so far, so skipped ones do not use it up.
        if (tracks_.size() == kMaxExportTracks)
            break;
        if (!track)
            continue;
        TShownTrack shown = range.ShownAt(index);
        if (!shown.Visible)
            continue;
        Pending p{track, firstAtOrAfter(*track, range.Start), true, std::move(shown.TrackValue),
                  std::move(shown.TrackUnit)};
        // A track without a value in the range gets no column.
        if (!inRange(p))
            continue;
        for (std::size_t i = p.next; i < track->Values.size(); ++i) {
            if (track->Values[i].TimeStamp > end_)
                break;
            ++valueCount_;
        }
        tracks_.push_back(std::move(p));
    }
}

bool TTrackRows::inRange(const Pending& p) const
{
    return p.next < p.track->Values.size() && p.track->Values[p.next].TimeStamp <= end_;
}

// First moves past the values of the current row, then takes the earliest time still waiting. The
// first call has no row to leave. Times 1, 3 and 1, 2 give the rows 1 (both tracks), 2 and 3. A
// time that occurs twice in one track gives two rows, as a track advances by one value per row.
bool TTrackRows::NextRow()
{
    if (inRow_) {
        for (Pending& p : tracks_) {
            if (!p.pending || p.track->Values[p.next].TimeStamp != rowTime_)
                continue;
            ++p.next;
            ++valuesDone_;
            p.pending = inRange(p);
        }
    }
    inRow_ = false;
    for (const Pending& p : tracks_) {
        if (!p.pending)
            continue;
        const TDateTime t = p.track->Values[p.next].TimeStamp;
        if (!inRow_ || t < rowTime_)
            rowTime_ = t;
        inRow_ = true;
    }
    return inRow_;
}

// Null when the track has no value at exactly this row's time.
const TTrackValue* TTrackRows::ValueAtRow(std::size_t track) const
{
    const Pending& p = tracks_[track];
    if (!inRow_ || !p.pending || p.track->Values[p.next].TimeStamp != rowTime_)
        return nullptr;
    return &p.track->Values[p.next];
}

const TGlobalPosition* TTrackRows::RowPosition() const
{
    // The first column with a valid fix supplies the position for the whole row.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const TTrackValue* v = ValueAtRow(i);
        if (v && v->GlobalPosition.GPS_Status == kGpsValid)
            return &v->GlobalPosition;
    }
    return nullptr;
}
