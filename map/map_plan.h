#pragma once
// What the map form shows for a track or a single value, as a plan that the form applies to its
// map: hide, or clear and then markers, the view and the caption.

#include "core/model/records.h"
#include "core/text/format_settings.h"
#include "map/web_mercator.h"

#include <QString>
#include <optional>
#include <vector>

struct TMapMarker
{
    TGeoPoint Position;
    QString Title;
};

struct TMapPlan
{
    bool Hide = false; // nothing else applies when set
    std::vector<TMapMarker> Markers;
    bool ZoomToBounds = false;
    TGeoBounds Bounds;            // empty bounds show the whole world
    std::optional<int> ZoomLevel; // set after zooming to the bounds
    std::optional<QString> Caption;
};

// A value's position counts when it is a position on the earth (IsGeoPosition) and not both
// coordinates are 0 (instruments store zeros for a value without a fix).
bool HasMapPosition(const TGlobalPosition& position);

// The markers of the values of `track` stamped in [start, end], the view over the track's first
// value and every marker (the whole world without a marker), and the caption with the range.
// A track (or null track) whose first value has no valid fix hides the map.
TMapPlan PlanTrackDrawing(const TTrack* track, TDateTime start, TDateTime end,
                          const TFormatSettings& settings);

// One marker titled "name: value" at the position, zoomed in closely; nothing but clearing when
// the value is empty or the position does not count.
TMapPlan PlanSingleValue(double lattitude, double longitude, const QString& name,
                         const QString& value);

// The zoom of PlanSingleValue's view.
constexpr int kSingleValueZoom = 15;
