/*
 * Keeps each accepted marker beside its projection at zoom 0, at the same index in both vectors,
 * so an index from visible() or at() also fits items(). Another zoom only multiplies by 2^Zoom,
 * and subtracting origin() turns world pixels into viewport pixels.
 */
#include "map/map_markers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void TMapMarkers::clear()
{
    items_.clear();
    world_.clear();
}

void TMapMarkers::add(const TMapMarker& marker)
{
    if (!IsGeoPosition(marker.Position))
        return;
    items_.push_back(marker);
    world_.push_back(GeoToWorld(marker.Position, 0));
}

QPointF TMapMarkers::origin(const TMapView& view, const QSizeF& viewport)
{
    return GeoToWorld(view.Center, view.Zoom) -
           QPointF(viewport.width() / 2, viewport.height() / 2);
}

std::vector<TPlacedMarker> TMapMarkers::visible(const TMapView& view, const QSize& viewport,
                                                int reach) const
{
    const double scale = std::exp2(view.Zoom);
    const QPointF topLeft = origin(view, QSizeF(viewport));
    // One flag per pixel of the viewport widened by the reach of a dot.
    const int width = viewport.width() + 2 * reach;
    const int height = viewport.height() + 2 * reach;
    if (width <= 0 || height <= 0)
        return {};
    std::vector<std::uint8_t> taken(std::size_t(width) * std::size_t(height));
    std::vector<TPlacedMarker> placed;
    // Backwards, so that the first marker met on a pixel is the one drawn last.
    for (std::size_t i = world_.size(); i-- > 0;) {
        // Shifted by reach so that a dot partly off the edge still has a cell: with a reach of 7,
        // viewport pixel -7 becomes 0 and stays, -8 becomes -1 and is dropped. The range is tested
        // on doubles, as a far-off marker may not fit an int.
        const double x = std::floor(world_[i].x() * scale - topLeft.x()) + reach;
        const double y = std::floor(world_[i].y() * scale - topLeft.y()) + reach;
        if (x < 0 || y < 0 || x >= width || y >= height)
            continue;
        const std::size_t cell = std::size_t(y) * std::size_t(width) + std::size_t(x);
        if (MergePixels && taken[cell])
            continue;
        taken[cell] = 1;
        placed.push_back({i, QPoint(int(x) - reach, int(y) - reach)});
    }
    std::reverse(placed.begin(), placed.end());
    return placed;
}

std::optional<std::size_t> TMapMarkers::at(const QPointF& pixel, const TMapView& view,
                                           const QSizeF& viewport, double radius) const
{
    const double scale = std::exp2(view.Zoom);
    const QPointF world = pixel + origin(view, viewport);
    // Backwards, so that of overlapping dots the one drawn on top is found.
    for (std::size_t i = world_.size(); i-- > 0;) {
        const QPointF offset = world_[i] * scale - world;
        // Comparing squares spares the root, and the edge counts: offset (3, 4) gives 25, a hit
        // for radius 5.
        if (QPointF::dotProduct(offset, offset) <= radius * radius)
            return i;
    }
    return std::nullopt;
}
