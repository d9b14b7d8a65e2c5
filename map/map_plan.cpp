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
    return IsGeoPosition(point) && (point.Lattitude != 0 || point.Longitude != 0);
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
    plan.ZoomToBounds = true;
    if (HasMapPosition(first))
        plan.Bounds.Include(geoPoint(first));
    for (const TTrackValue& value : track->Values) {
        if (value.TimeStamp < start || value.TimeStamp > end ||
            !HasMapPosition(value.GlobalPosition))
            continue;
        // Every marker widens the view, so none lies off the map. A value without a position
        // holds zeros and would stretch the view to the Gulf of Guinea.
        const TGeoPoint position = geoPoint(value.GlobalPosition);
        plan.Bounds.Include(position);
        plan.Markers.push_back(
            {position,
             Format(QStringLiteral("%s: %f%s"),
                    {track->TrackValue, value.Result.MeanValue, track->TrackUnit}, settings)});
    }
    // A view of the first value alone, at street level, would look like a map without data.
    if (plan.Markers.empty())
        plan.Bounds = TGeoBounds();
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
