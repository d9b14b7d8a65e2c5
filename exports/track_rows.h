#pragma once
// The rows that the track table and the KML file share: the visible tracks with a value in the
// range take part (at most kMaxExportTracks), each keeps one pending value, and a row gathers
// every track whose pending value has the row's time, the smallest pending time. A value exactly
// at the end of the range belongs to it, for every track alike.
//
// The track list is shared by every card showing the data set, so whether a track is visible and
// how its name and unit read come from the card's view where the export has one.

#include "core/model/records.h"

#include <QString>
#include <cstdint>
#include <vector>

constexpr std::size_t kMaxExportTracks = 256;

// How a view shows a track: visible or not, its name and unit as written there.
struct TShownTrack
{
    bool Visible = false;
    QString TrackValue;
    QString TrackUnit;
};

struct TTrackRange
{
    const TTrackList* Tracks = nullptr; // walked in list order
    TDateTime Start = 0;
    TDateTime End = 0;
    // One per track of the list, in list order; nullptr (or a track without one): the track's
    // own Visible, TrackValue and TrackUnit.
    const std::vector<TShownTrack>* Shown = nullptr;

    // How the track at `index` of the list is shown.
    TShownTrack ShownAt(std::size_t index) const;
    // How `track` is shown: by its place in the list, its own fields when it is not there.
    TShownTrack ShownOf(const TTrack& track) const;
};

class TTrackRows
{
public:
    explicit TTrackRows(const TTrackRange& range);

    std::size_t TrackCount() const { return tracks_.size(); }
    const TTrack& Track(std::size_t column) const { return *tracks_[column].track; }
    // The track's name and unit as shown.
    const QString& Name(std::size_t column) const { return tracks_[column].name; }
    const QString& Unit(std::size_t column) const { return tracks_[column].unit; }
    // Values in the range over all taking part tracks: the rows' share of the progress.
    std::int64_t ValueCount() const { return valueCount_; }
    std::int64_t ValuesDone() const { return valuesDone_; }

    // Moves to the next row; false when no track has a pending value any more. Tracks of the
    // previous row move on to their next value first.
    bool NextRow();
    TDateTime RowTime() const { return rowTime_; }
    // The track's value at the row time, nullptr when it has none there.
    const TTrackValue* ValueAtRow(std::size_t track) const;
    // The position of the row: that of the first track at the row time whose value has a GPS
    // fix; nullptr when none has.
    const TGlobalPosition* RowPosition() const;

private:
    struct Pending
    {
        const TTrack* track = nullptr;
        std::size_t next = 0; // index of the pending value in Values
        bool pending = false;
        QString name;
        QString unit;
    };

    bool inRange(const Pending& p) const;

    std::vector<Pending> tracks_;
    TDateTime end_ = 0;
    TDateTime rowTime_ = 0;
    bool inRow_ = false;
    std::int64_t valueCount_ = 0;
    std::int64_t valuesDone_ = 0;
};
