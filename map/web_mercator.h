#pragma once
// Web Mercator: degrees to the pixels of a world square of 256 x 2^zoom pixels, with north up and
// longitude -180 at x = 0. Latitudes beyond +-85.0511 degrees (where the square ends) are clamped.

#include <QPointF>
#include <QSizeF>
#include <initializer_list>
#include <optional>

constexpr double kMaxMercatorLatitude = 85.0511287798066;
constexpr double kTileSize = 256;
constexpr int kMinZoom = 0;
constexpr int kMaxZoom = 19;
// Zooming to bounds never goes closer than this, even for a single point.
constexpr int kMaxFitZoom = 17;

struct TGeoPoint
{
    double Lattitude = 0; // degrees, south negative
    double Longitude = 0; // degrees, west negative
};

// A position on the earth: both coordinates finite, the latitude within +-90 degrees and the
// longitude within +-180 degrees. Anything else is no position at all, not one at the map's edge.
bool IsGeoPosition(const TGeoPoint& point);

double WorldSize(double zoom);
QPointF GeoToWorld(const TGeoPoint& point, double zoom);
TGeoPoint WorldToGeo(const QPointF& world, double zoom);

// A rectangle of degrees; empty until the first position widens it.
class TGeoBounds
{
public:
    TGeoBounds() = default;
    // The bounds of the points that are positions.
    static TGeoBounds Of(std::initializer_list<TGeoPoint> points);
    static TGeoBounds WholeWorld();

    // A point that is no position leaves the bounds as they are.
    void Include(const TGeoPoint& point);
    bool IsEmpty() const { return !southWest_.has_value(); }
    TGeoPoint SouthWest() const { return southWest_.value_or(TGeoPoint{}); }
    TGeoPoint NorthEast() const { return northEast_.value_or(TGeoPoint{}); }

private:
    std::optional<TGeoPoint> southWest_;
    std::optional<TGeoPoint> northEast_;
};

// What a map shows: the position at the middle of its viewport and the zoom.
struct TMapView
{
    TGeoPoint Center;
    double Zoom = 0;
};

// The closest whole zoom (at most kMaxFitZoom, at least kMinZoom) at which the bounds fit into the
// viewport with `margin` pixels left on every side, centred on the bounds. Empty bounds give the
// whole world.
TMapView FitBounds(const TGeoBounds& bounds, const QSizeF& viewport, double margin);

// Viewport pixels (origin top left) of a position and back, for a viewport of `viewport` size.
QPointF GeoToViewport(const TGeoPoint& point, const TMapView& view, const QSizeF& viewport);
TGeoPoint ViewportToGeo(const QPointF& pixel, const TMapView& view, const QSizeF& viewport);

// The view after zooming to `zoom` (clamped to kMinZoom..kMaxZoom) about a viewport pixel: the
// position under that pixel stays under it.
TMapView ZoomAbout(const TMapView& view, double zoom, const QPointF& pixel, const QSizeF& viewport);

// The view moved so that the map follows the pointer by `delta` pixels.
TMapView PanBy(const TMapView& view, const QPointF& delta, const QSizeF& viewport);
