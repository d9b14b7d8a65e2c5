/*
 * Shows a view of the map with its markers and turns mouse input into new views. Changes of the
 * view go through setView, which stores it and asks for a repaint; paintEvent then hands the state
 * to PaintMap. While fittedBounds_ is set, a resize fits the view again, so the calls that move
 * the view in another way clear it first. A value in dragFrom_ marks a drag in progress.
 */
#include "map/windows/map_widget.h"

#include "map/map_renderer.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace {

constexpr double kFitMargin = 24;    // design pixels kept free around fitted bounds
constexpr double kNotchDegrees = 15; // one notch of a common wheel

} // namespace

TMapWidget::TMapWidget(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::OpenHandCursor);
    setMinimumSize(64, 64);
}

void TMapWidget::clearMarkers()
{
    markers_.clear();
    update();
}

void TMapWidget::addMarker(const TGeoPoint& position, const QString& title)
{
    markers_.add({position, title});
    update();
}

void TMapWidget::addMarkers(const std::vector<TMapMarker>& markers)
{
    for (const TMapMarker& marker : markers)
        markers_.add(marker);
    update();
}

void TMapWidget::zoomToBounds(const TGeoBounds& bounds)
{
    // Empty bounds are remembered as well, and a resize then fits the whole world again.
    fittedBounds_ = bounds;
    setView(FitBounds(bounds, size(), MapDesignPixels(logicalDpiX(), int(kFitMargin))));
}

void TMapWidget::setZoomLevel(int zoom)
{
    fittedBounds_.reset();
    setView({view_.Center, double(std::clamp(zoom, kMinZoom, kMaxZoom))});
}

void TMapWidget::setCenter(const TGeoPoint& center)
{
    fittedBounds_.reset();
    setView({center, view_.Zoom});
}

void TMapWidget::setTiles(TMapTiles* tiles)
{
    // The pointer is used at the next repaint, so the owner must replace it here before deleting
    // the tiles.
    tiles_ = tiles;
    update();
}

QPointF TMapWidget::pixelOf(const TGeoPoint& position) const
{
    return GeoToViewport(position, view_, size());
}

TGeoPoint TMapWidget::positionAt(const QPointF& pixel) const
{
    return ViewportToGeo(pixel, view_, size());
}

void TMapWidget::setView(const TMapView& view)
{
    view_ = view;
    update();
}

// Two pixels around the dot still count as a hit. The result points into the marker list and must
// not be kept beyond a change of the markers.
const TMapMarker* TMapWidget::markerAt(const QPointF& pixel) const
{
    // The last drawn marker lies on top.
    const std::optional<std::size_t> index =
        markers_.at(pixel, view_, size(), MarkerRadius(logicalDpiX()) + 2);
    return index ? &markers_.items()[*index] : nullptr;
}

bool TMapWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const TMapMarker* marker = markerAt(help->pos()))
            QToolTip::showText(help->globalPos(), marker->Title, this);
        else
            QToolTip::hideText();
        // The event counts as handled with or without a marker, so QWidget does not add a tooltip
        // of its own.
        return true;
    }
    return QWidget::event(event);
}

void TMapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintMap(painter, rect(), view_, markers_, logicalDpiX(), tiles_);
}

void TMapWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fittedBounds_)
        zoomToBounds(*fittedBounds_);
}

void TMapWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (initialized_)
        return;
    // Set before the timer starts, so that hiding and showing the control again does not emit the
    // signal twice.
    initialized_ = true;
    // After the show completes, as a page-based map reports itself ready.
    QTimer::singleShot(0, this, [this] { Q_EMIT mapInitialized(); });
}

void TMapWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void TMapWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_)
        return QWidget::mouseMoveEvent(event);
    fittedBounds_.reset();
    setView(PanBy(view_, event->position() - *dragFrom_, size()));
    // The start moves along with the pointer, because view_ already contains the step just made.
    dragFrom_ = event->position();
}

void TMapWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragFrom_)
        return QWidget::mouseReleaseEvent(event);
    dragFrom_.reset();
    setCursor(Qt::OpenHandCursor);
}

void TMapWidget::wheelEvent(QWheelEvent* event)
{
    // The delta counts eighths of a degree: 120 / 8 / 15 is one notch and one zoom level, and a
    // finer wheel sending 30 zooms by a quarter of a level.
    const double notches = event->angleDelta().y() / 8.0 / kNotchDegrees;
    // A purely horizontal scroll does not zoom and goes to the base class.
    if (notches == 0)
        return QWidget::wheelEvent(event);
    fittedBounds_.reset();
    setView(ZoomAbout(view_, view_.Zoom + notches, event->position(), size()));
    event->accept();
}
