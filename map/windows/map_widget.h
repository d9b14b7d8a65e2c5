#pragma once
// The map control of the map form: our own QPainter map (Web Mercator, raster tiles when given)
// with markers titled by tooltips, zoom to bounds, drag to pan and the wheel to zoom about the
// pointer.

#include "map/map_markers.h"
#include "map/map_tiles.h"
#include "map/web_mercator.h"

#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

class TMapWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TMapWidget(QWidget* parent = nullptr);

    void clearMarkers();
    void addMarker(const TGeoPoint& position, const QString& title);
    // Many markers at once: one repaint, not one per marker.
    void addMarkers(const std::vector<TMapMarker>& markers);
    const std::vector<TMapMarker>& markers() const { return markers_.items(); }

    // Fits the bounds into the control; it fits them again when the control is resized, until
    // the user or a zoom level moves the view.
    void zoomToBounds(const TGeoBounds& bounds);
    void setZoomLevel(int zoom);
    double zoomLevel() const { return view_.Zoom; }
    void setCenter(const TGeoPoint& center);
    const TMapView& view() const { return view_; }

    // Not owned; nullptr for the plain sheet.
    void setTiles(TMapTiles* tiles);
    TMapTiles* tiles() const { return tiles_; }

    // Head links are script and style links of a web page; this control has none.
    int headLinkCount() const { return 0; }

    QPointF pixelOf(const TGeoPoint& position) const;
    TGeoPoint positionAt(const QPointF& pixel) const;

Q_SIGNALS:
    // Once, when the control is first shown and ready for operations.
    void mapInitialized();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const TMapMarker* markerAt(const QPointF& pixel) const;
    void setView(const TMapView& view);

    TMapView view_;
    TMapMarkers markers_;
    std::optional<TGeoBounds> fittedBounds_;
    std::optional<QPointF> dragFrom_;
    TMapTiles* tiles_ = nullptr;
    bool initialized_ = false;
};
