/*
 * Picks the tiles of one whole zoom level that cover a view, places them in viewport pixels, and
 * fills a tile's numbers into a URL template. The view's zoom may be fractional, so the tiles are
 * scaled to match it.
 */
#include "map/map_tiles.h"

#include <algorithm>
#include <cmath>

std::vector<TPlacedTile> TilesInView(const TMapView& view, const QSize& viewport)
{
    const int zoom = std::clamp(int(std::lround(view.Zoom)), kMinZoom, kMaxZoom);
    // At view zoom 12.4 the tiles of zoom 12 are drawn about 338 pixels wide (256 * 2^0.4).
    const double size = kTileSize * std::exp2(view.Zoom - zoom); // a tile's pixels in the view
    const QPointF origin = GeoToWorld(view.Center, view.Zoom) -
                           QPointF(viewport.width() / 2.0, viewport.height() / 2.0);
    const int count = 1 << zoom; // tiles per row and column
    const int left = std::max(0, int(std::floor(origin.x() / size)));
    const int top = std::max(0, int(std::floor(origin.y() / size)));
    const int right = std::min(count - 1, int(std::floor((origin.x() + viewport.width()) / size)));
    const int bottom =
        std::min(count - 1, int(std::floor((origin.y() + viewport.height()) / size)));
    std::vector<TPlacedTile> tiles;
    // A viewport lying clear of the world square makes a first index larger than its last, and the
    // list stays empty.
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            tiles.push_back(
                {{zoom, x, y}, QRectF(x * size - origin.x(), y * size - origin.y(), size, size)});
    }
    return tiles;
}

QString TileUrl(const QString& urlTemplate, const TTileKey& key)
{
    QString url = urlTemplate;
    url.replace(QStringLiteral("{z}"), QString::number(key.Zoom));
    url.replace(QStringLiteral("{x}"), QString::number(key.X));
    url.replace(QStringLiteral("{y}"), QString::number(key.Y));
    return url;
}
