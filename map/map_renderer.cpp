/*
 * Paints one frame of the map into a rectangle of a painter: background, world sheet, tiles or
 * graticule, marker dots, scale bar and, with tiles, their attribution, each over the one before.
 * PaintMap() sets the clip and antialiasing for the helpers and restores the painter's state at
 * the end. The helpers work out positions in the viewport and add the rectangle's corner
 * themselves. Sizes in design pixels pass through MapDesignPixels(), so the picture scales with
 * the dpi.
 */
#include "map/map_renderer.h"

#include "map/map_scale.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

const QColor kOutsideWorld(0xd5, 0xdb, 0xe0);
const QColor kSheet(0xf6, 0xf4, 0xee);
const QColor kGraticule(0xc4, 0xc9, 0xce);
const QColor kLabel(0x5a, 0x63, 0x6b);
const QColor kMarkerFill(0xd0, 0x31, 0x2d);
const QColor kMarkerRim(Qt::white);
const QColor kScaleBar(0x30, 0x30, 0x30);
const QColor kAttributionBand(255, 255, 255, 200);

constexpr int kGraticuleSpacing = 80; // design pixels between lines at least
constexpr int kScaleBarLength = 120;  // design pixels at most
constexpr int kMarkerRadius = 6;      // design pixels

void paintGraticule(QPainter& painter, const QRect& rect, const TMapView& view, int dpi)
{
    const QSizeF size = rect.size();
    const double pixelsPerDegree = WorldSize(view.Zoom) / 360;
    const double step = GraticuleStep(pixelsPerDegree, MapDesignPixels(dpi, kGraticuleSpacing));
    const TGeoPoint topLeft = ViewportToGeo(QPointF(0, 0), view, size);
    const TGeoPoint bottomRight = ViewportToGeo(QPointF(size.width(), size.height()), view, size);
    const int pad = MapDesignPixels(dpi, 3);
    const QFontMetrics metrics = painter.fontMetrics();

    painter.setPen(QPen(kGraticule, 0));
    // Rounded down to a multiple of the step, so the lines stay on the same longitudes while the
    // map is panned: 7.3 with a step of 5 gives 5, which falls left of the edge and is skipped
    // below, then 10.
    const double west = std::max(-180.0, std::floor(topLeft.Longitude / step) * step);
    const double east = std::min(180.0, bottomRight.Longitude);
    // Adding the step again and again gathers rounding errors; the small allowance keeps a line
    // that belongs exactly on the east end.
    for (double lon = west; lon <= east + step * 1e-9; lon += step) {
        // In Mercator x depends on the longitude alone, so any latitude does here, as any
        // longitude does for y below.
        const double x = rect.left() + GeoToViewport({0, lon}, view, size).x();
        if (x < rect.left())
            continue;
        painter.setPen(QPen(kGraticule, 0));
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        painter.setPen(kLabel);
        painter.drawText(QPointF(x + pad, rect.top() + pad + metrics.ascent()),
                         GraticuleLabel(lon, step));
    }
    // The projection runs to infinity at the poles, so the lines stop at its cut-off latitudes.
    const double south = std::max(-kMaxMercatorLatitude, bottomRight.Lattitude);
    const double north = std::min(kMaxMercatorLatitude, topLeft.Lattitude);
    for (double lat = std::ceil(south / step) * step; lat <= north; lat += step) {
        const double y = rect.top() + GeoToViewport({lat, 0}, view, size).y();
        painter.setPen(QPen(kGraticule, 0));
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        painter.setPen(kLabel);
        painter.drawText(QPointF(rect.left() + pad, y - pad), GraticuleLabel(lat, step));
    }
}

// Tiles not there yet leave the plain sheet.
void paintTiles(QPainter& painter, const QRect& rect, const TMapView& view, TMapTiles& tiles)
{
    // Saved so that the smoothing hint, useful for tiles drawn at a size other than their own,
    // does not reach later painting.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TPlacedTile& placed : TilesInView(view, rect.size())) {
        if (const QImage* image = tiles.tile(placed.Key))
            painter.drawImage(placed.Target.translated(rect.topLeft()), *image);
    }
    painter.restore();
}

// In the bottom right corner, on a light band so that it reads on any tile.
void paintAttribution(QPainter& painter, const QRect& rect, const QString& text, int dpi)
{
    if (text.isEmpty())
        return;
    const int pad = MapDesignPixels(dpi, 3);
    const QFontMetrics metrics = painter.fontMetrics();
    const QSize size(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + pad);
    // bottomRight() is the last pixel inside the rectangle, hence the - 1: with that pixel at x
    // 199 and a width of 50, the band covers 150 to 199.
    const QRect band(rect.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size);
    painter.fillRect(band, kAttributionBand);
    painter.setPen(kLabel);
    painter.drawText(band, Qt::AlignCenter, text);
}

void paintScaleBar(QPainter& painter, const QRect& rect, const TMapView& view, int dpi)
{
    // Mercator stretches lengths with latitude, so the bar is measured for the middle of the view.
    const TScaleBar bar =
        ScaleBarFor(view.Zoom, view.Center.Lattitude, MapDesignPixels(dpi, kScaleBarLength));
    const int margin = MapDesignPixels(dpi, 10);
    const int tick = MapDesignPixels(dpi, 5);
    const QPointF left(rect.left() + margin, rect.bottom() - margin);
    const QPointF right = left + QPointF(bar.Pixels, 0);
    painter.setPen(QPen(kScaleBar, MapDesignPixels(dpi, 2)));
    painter.drawLine(left, right);
    painter.drawLine(left, left - QPointF(0, tick));
    painter.drawLine(right, right - QPointF(0, tick));
    painter.drawText(left + QPointF(MapDesignPixels(dpi, 3), -tick), bar.Label);
}

// A marker's dot with its rim, centred on the middle pixel. Its pixels are opaque or clear, so
// a dot drawn over another on the same pixel hides it exactly: drawn smooth, then each pixel
// more than half covered is made opaque and the others clear.
QImage markerDot(int dpi)
{
    const int reach = MarkerReach(dpi);
    // The odd side gives a middle pixel: at 96 dpi the reach is 7 and the side 15, and the centre
    // 7.5 is the middle of pixel 7. Colours are not premultiplied here, so they keep their
    // strength when the loop below raises alpha to 255.
    QImage dot(2 * reach + 1, 2 * reach + 1, QImage::Format_ARGB32);
    dot.fill(Qt::transparent);
    {
        // The painter has to be finished before the pixels are changed directly, hence the scope.
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kMarkerRim, MapDesignPixels(dpi, 2)));
        painter.setBrush(kMarkerFill);
        const double radius = MarkerRadius(dpi);
        painter.drawEllipse(QPointF(reach + 0.5, reach + 0.5), radius, radius);
    }
    for (int y = 0; y < dot.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(dot.scanLine(y));
        for (int x = 0; x < dot.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xff000000u) : 0u;
    }
    return dot.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void paintMarkers(QPainter& painter, const QRect& rect, const TMapView& view,
                  const TMapMarkers& markers, int dpi)
{
    if (markers.items().empty())
        return;
    const int reach = MarkerReach(dpi);
    const QImage dot = markerDot(dpi);
    // Shifted so that the image's middle pixel lands on the marker's: with a reach of 7, pixel
    // (20, 30) puts the image's corner at (13, 23) from the rectangle's.
    const QPoint corner = rect.topLeft() - QPoint(reach, reach);
    for (const TPlacedMarker& marker : markers.visible(view, rect.size(), reach))
        painter.drawImage(corner + marker.Pixel, dot);
}

} // namespace

int MapDesignPixels(int dpi, int n)
{
    // Sizes are designed for 96 dpi. Halves round away from zero: 3 design pixels at 144 dpi make
    // 4.5 and become 5.
    return int(std::lround(n * dpi / 96.0));
}

int MarkerRadius(int dpi)
{
    return MapDesignPixels(dpi, kMarkerRadius);
}

int MarkerReach(int dpi)
{
    // The rim's outer half.
    return MarkerRadius(dpi) + MapDesignPixels(dpi, 1);
}

void PaintMap(QPainter& painter, const QRect& rect, const TMapView& view,
              const TMapMarkers& markers, int dpi, TMapTiles* tiles)
{
    painter.save();
    // Dots near the edge reach past the rectangle and must not paint over its surroundings.
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, kOutsideWorld);
    const QPointF worldTopLeft = GeoToViewport({kMaxMercatorLatitude, -180}, view, rect.size());
    const QPointF worldBottomRight = GeoToViewport({-kMaxMercatorLatitude, 180}, view, rect.size());
    painter.fillRect(QRectF(rect.topLeft() + worldTopLeft, rect.topLeft() + worldBottomRight),
                     kSheet);
    // The graticule stands in only when there is no tile source at all, not while single tiles are
    // absent.
    if (tiles)
        paintTiles(painter, rect, view, *tiles);
    else
        paintGraticule(painter, rect, view, dpi);
    paintMarkers(painter, rect, view, markers, dpi);
    paintScaleBar(painter, rect, view, dpi);
    if (tiles)
        paintAttribution(painter, rect, tiles->attribution(), dpi);
    painter.restore();
}
