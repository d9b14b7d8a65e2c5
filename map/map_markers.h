#pragma once
// The markers of a map, their positions projected once, so that a frame of a panned or zoomed map
// costs a multiplication and an addition per marker, not a logarithm.

#include "map/map_plan.h"
#include "map/web_mercator.h"

#include <QPoint>
#include <QSize>
#include <cstddef>
#include <optional>
#include <vector>

// A marker to draw: which one and the whole pixel of the viewport its dot is centred on.
struct TPlacedMarker
{
    std::size_t Index = 0;
    QPoint Pixel;
};

class TMapMarkers
{
public:
    // Keep only the last marker of each pixel: the picture stays the same, a million markers
    // along a track cost a fraction of the drawing.
    bool MergePixels = true;

    void clear();
    // A marker at a point that is no position (see IsGeoPosition) is left out.
    void add(const TMapMarker& marker);
    const std::vector<TMapMarker>& items() const { return items_; }

    // The markers whose dots, `reach` pixels around their pixel, touch the viewport, in their
    // order; with MergePixels only the last of the markers on one pixel, which covers the
    // others exactly.
    std::vector<TPlacedMarker> visible(const TMapView& view, const QSize& viewport,
                                       int reach) const;
    // The last marker whose pixel lies within `radius` of the viewport pixel.
    std::optional<std::size_t> at(const QPointF& pixel, const TMapView& view,
                                  const QSizeF& viewport, double radius) const;

private:
    // Where the viewport's top left corner lies in world pixels at the view's zoom.
    static QPointF origin(const TMapView& view, const QSizeF& viewport);

    std::vector<TMapMarker> items_;
    std::vector<QPointF> world_; // world pixels at zoom 0
};
