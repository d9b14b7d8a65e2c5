/*
 * Converts between degrees, pixels of the world square and pixels of a viewport, and builds views
 * from these conversions. GeoToWorld and WorldToGeo are the base; a viewport pixel is a world
 * pixel taken relative to the view's centre, which sits in the middle of the viewport. World
 * pixels can be compared only at the same zoom, so both sides of a subtraction must use the same
 * one. Fitting, zooming and panning keep no state and return a new view.
 */
#include "map/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double clampLatitude(double lattitude)
{
    return std::clamp(lattitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
}

// Keeps the centre on the world square: a view never drifts off into empty space.
TGeoPoint clampCenter(const TGeoPoint& center)
{
    return {clampLatitude(center.Lattitude), std::clamp(center.Longitude, -180.0, 180.0)};
}

} // namespace

bool IsGeoPosition(const TGeoPoint& point)
{
    // Comparisons with NaN are false, so NaN fails too.
    return std::abs(point.Lattitude) <= 90 && std::abs(point.Longitude) <= 180;
}

double WorldSize(double zoom)
{
    return kTileSize * std::exp2(zoom);
}

QPointF GeoToWorld(const TGeoPoint& point, double zoom)
{
    const double size = WorldSize(zoom);
    // The clamp also keeps the sine away from +-1, where the logarithm below has no finite value.
    const double sinLat = std::sin(clampLatitude(point.Lattitude) * std::numbers::pi / 180);
    const double x = (point.Longitude + 180) / 360 * size;
    const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi)) * size;
    return {x, y};
}

TGeoPoint WorldToGeo(const QPointF& world, double zoom)
{
    const double size = WorldSize(zoom);
    // Inverts GeoToWorld: world y 0 gives pi and so latitude 85.05, the middle of the square gives
    // 0, the equator.
    const double mercatorY = std::numbers::pi * (1 - 2 * world.y() / size);
    const double lattitude = std::atan(std::sinh(mercatorY)) * 180 / std::numbers::pi;
    // The longitude is not clamped: a pixel left of the square gives one below -180.
    return {clampLatitude(lattitude), world.x() / size * 360 - 180};
}

TGeoBounds TGeoBounds::Of(std::initializer_list<TGeoPoint> points)
{
    TGeoBounds bounds;
    for (const TGeoPoint& point : points)
        bounds.Include(point);
    return bounds;
}

TGeoBounds TGeoBounds::WholeWorld()
{
    return Of({{-kMaxMercatorLatitude, -180}, {kMaxMercatorLatitude, 180}});
}

void TGeoBounds::Include(const TGeoPoint& point)
{
    if (!IsGeoPosition(point))
        return;
    const TGeoPoint clamped{clampLatitude(point.Lattitude), point.Longitude};
    // The first position sets both corners together, which is why IsEmpty() needs to ask only one
    // of them.
    if (IsEmpty()) {
        southWest_ = clamped;
        northEast_ = clamped;
        return;
    }
    // Longitudes are compared as plain numbers: points at 179 and -179 span 358 degrees, not the 2
    // across the date line.
    southWest_ = TGeoPoint{std::min(southWest_->Lattitude, clamped.Lattitude),
                           std::min(southWest_->Longitude, clamped.Longitude)};
    northEast_ = TGeoPoint{std::max(northEast_->Lattitude, clamped.Lattitude),
                           std::max(northEast_->Longitude, clamped.Longitude)};
}

TMapView FitBounds(const TGeoBounds& bounds, const QSizeF& viewport, double margin)
{
    const TGeoBounds shown = bounds.IsEmpty() ? TGeoBounds::WholeWorld() : bounds;
    // Extents at zoom 0; every zoom step doubles them.
    const QPointF southWest = GeoToWorld(shown.SouthWest(), 0);
    const QPointF northEast = GeoToWorld(shown.NorthEast(), 0);
    const QPointF middle = (southWest + northEast) / 2;
    const double width = northEast.x() - southWest.x();
    // World y grows to the south, so the southern edge has the larger value.
    const double height = southWest.y() - northEast.y();
    const double roomX = std::max(viewport.width() - 2 * margin, 1.0);
    const double roomY = std::max(viewport.height() - 2 * margin, 1.0);

    // With 10 pixels of width at zoom 0 and 600 of room, zoom 6 needs 640 and zoom 5 needs 320, so
    // 5 is taken. A single point has no extent and stays at kMaxFitZoom.
    int zoom = kMaxFitZoom;
    while (zoom > kMinZoom && (width * std::exp2(zoom) > roomX || height * std::exp2(zoom) > roomY))
        --zoom;
    return {WorldToGeo(middle, 0), double(zoom)};
}

QPointF GeoToViewport(const TGeoPoint& point, const TMapView& view, const QSizeF& viewport)
{
    const QPointF offset = GeoToWorld(point, view.Zoom) - GeoToWorld(view.Center, view.Zoom);
    return offset + QPointF(viewport.width() / 2, viewport.height() / 2);
}

TGeoPoint ViewportToGeo(const QPointF& pixel, const TMapView& view, const QSizeF& viewport)
{
    const QPointF offset = pixel - QPointF(viewport.width() / 2, viewport.height() / 2);
    return WorldToGeo(GeoToWorld(view.Center, view.Zoom) + offset, view.Zoom);
}

TMapView ZoomAbout(const TMapView& view, double zoom, const QPointF& pixel, const QSizeF& viewport)
{
    const double newZoom = std::clamp(zoom, double(kMinZoom), double(kMaxZoom));
    const TGeoPoint anchor = ViewportToGeo(pixel, view, viewport);
    const QPointF offset = pixel - QPointF(viewport.width() / 2, viewport.height() / 2);
    // The new centre lies as far from the anchor as the middle of the viewport lies from the
    // pixel. Where clampCenter has to step in, the anchor no longer stays under the pixel.
    const TGeoPoint center = WorldToGeo(GeoToWorld(anchor, newZoom) - offset, newZoom);
    return {clampCenter(center), newZoom};
}

TMapView PanBy(const TMapView& view, const QPointF& delta, const QSizeF& viewport)
{
    const QPointF middle(viewport.width() / 2, viewport.height() / 2);
    // Dragging 10 pixels to the right centres the position that was 10 pixels left of the middle.
    return {clampCenter(ViewportToGeo(middle - delta, view, viewport)), view.Zoom};
}
