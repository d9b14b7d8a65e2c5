#include "map/map_plan.h"

#include "core/text/datetime_text.h"
#include "core/text/format.h"

namespace {

TGeoPoint geoPoint(const TGlobalPosition& position)
{
    return {position.Lattitude, position.Longitude};
}

} // namespace

bool HasMapPosition(const TGlobalPosition& position)
{
    const TGeoPoint point = geoPoint(position);
    return IsFiniteGeoPoint(point) && (point.Lattitude != 0 || point.Longitude != 0);
}

TMapPlan PlanTrackDrawing(const TTrack* track, TDateTime start, TDateTime end,
                          const TFormatSettings& settings)
{
    TMapPlan plan;
    if (!track || track->Values.empty() || track->Values.front().GlobalPosition.GPS_Status != 1) {
        plan.Hide = true;
        return plan;
    }
    const TGlobalPosition& first = track->Values.front().GlobalPosition;
    std::optional<TGeoPoint> firstInRange;
    std::optional<TGeoPoint> lastInRange;
    for (const TTrackValue& value : track->Values) {
        if (value.TimeStamp < start || value.TimeStamp > end ||
            !HasMapPosition(value.GlobalPosition))
            continue;
        // Corner B is the last value WITH a position: a value without one holds zeros, and
        // taking it would stretch the view to the Gulf of Guinea.
        lastInRange = geoPoint(value.GlobalPosition);
        if (!firstInRange)
            firstInRange = lastInRange;
        plan.Markers.push_back(
            {*lastInRange,
             Format(QStringLiteral("%s: %f%s"),
                    {track->TrackValue, value.Result.MeanValue, track->TrackUnit}, settings)});
    }
    plan.ZoomToBounds = true;
    // Corner A is the track's first value; a first fix at zeros would stretch the view the same
    // way, so the range's first position stands in for it.
    if (HasMapPosition(first))
        plan.Bounds.Include(geoPoint(first));
    else if (firstInRange)
        plan.Bounds.Include(*firstInRange);
    if (lastInRange)
        plan.Bounds.Include(*lastInRange);
    plan.Caption =
        Format(QStringLiteral("%s %s - %s"),
               {track->TrackValue, DateTimeToStr(start, settings), DateTimeToStr(end, settings)},
               settings);
    return plan;
}

TMapPlan PlanSingleValue(double lattitude, double longitude, const QString& name,
                         const QString& value)
{
    TMapPlan plan;
    TGlobalPosition position;
    position.Lattitude = lattitude;
    position.Longitude = longitude;
    if (value.isEmpty() || !HasMapPosition(position))
        return plan;
    plan.Markers.push_back({geoPoint(position), Format(QStringLiteral("%s: %s"), {name, value})});
    plan.ZoomToBounds = true;
    plan.Bounds.Include(geoPoint(position));
    plan.ZoomLevel = kSingleValueZoom;
    return plan;
}
