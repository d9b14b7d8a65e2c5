/*
 * Shows the positions of a track, or one single value, on a map control. Both ways in turn their
 * data into a TMapPlan, and applyPlan carries it out on the control, replacing the markers shown
 * before.
 */
#include "map/windows/maps_form.h"

#include "core/platform/debug_output.h"
#include "core/text/format.h"
#include "core/widgets/window_size.h"
#include "map/windows/map_widget.h"
#include "map/windows/network_tiles.h"

#include <QVBoxLayout>

namespace {

// Until the first drawing the map looks at central Europe.
constexpr TGeoPoint kDefaultCenter{50.0, 10.0};
constexpr int kDefaultZoom = 12;

} // namespace

TMapsForm::TMapsForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Map"));
    QFont formFont = font();
    formFont.setPixelSize(12);
    setFont(formFont);

    map1 = new TMapWidget(this);
    map1->setCenter(kDefaultCenter);
    map1->setZoomLevel(kDefaultZoom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(map1);
    // Connected before the form can be shown, so that the control's single signal is not missed.
    connect(map1, &TMapWidget::mapInitialized, this, &TMapsForm::map1MapInitialized);
    ResizeToScreen(*this, {608, 437});
}

void TMapsForm::drawData(const TTrack*, const TTrack* SelectedTrack, TDateTime StartTime,
                         TDateTime EndTime)
{
    applyPlan(PlanTrackDrawing(SelectedTrack, StartTime, EndTime, RegionalFormatSettings()));
    writeHeadLinks();
}

void TMapsForm::addValue(double Lattitude, double Longitude, const QString& Name,
                         const QString& value)
{
    applyPlan(PlanSingleValue(Lattitude, Longitude, Name, value));
}

void TMapsForm::useTiles(const QString& urlTemplate, const QString& attribution,
                         const QString& cacheFolder)
{
    // The map must let go of the old tiles before they are deleted, or its next repaint would use
    // a dangling pointer.
    map1->setTiles(nullptr);
    delete tiles_;
    tiles_ = nullptr;
    if (urlTemplate.isEmpty())
        return;
    tiles_ = new TNetworkTiles(urlTemplate, attribution, cacheFolder, this);
    connect(tiles_, &TNetworkTiles::tileArrived, map1, qOverload<>(&QWidget::update));
    map1->setTiles(tiles_);
}

void TMapsForm::applyPlan(const TMapPlan& plan)
{
    map1->clearMarkers();
    // The markers are already cleared here; the rest of a hiding plan is ignored.
    if (plan.Hide) {
        hide();
        return;
    }
    map1->addMarkers(plan.Markers);
    if (plan.ZoomToBounds)
        map1->zoomToBounds(plan.Bounds);
    // Comes after the bounds: a plan with both is centred on the bounds but takes this zoom, and
    // setZoomLevel ends the refitting on resize.
    if (plan.ZoomLevel)
        map1->setZoomLevel(*plan.ZoomLevel);
    if (plan.Caption)
        setWindowTitle(*plan.Caption);
}

void TMapsForm::writeHeadLinks()
{
    DebugOutput(DebugArea::Ui, Format(QStringLiteral("HeadLinks: %d"), {map1->headLinkCount()}));
}

void TMapsForm::map1MapInitialized()
{
    writeHeadLinks();
}
