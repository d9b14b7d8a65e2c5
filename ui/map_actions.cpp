#include "ui/map_actions.h"

#include "core/platform/environment.h"
#include "core/platform/special_folders.h"
#include "core/settings/settings_cache.h"
#include "core/text/file_paths.h"
#include "diagram/windows/diagram_panel.h"
#include "map/windows/maps_form.h"
#include "ui/instrument_page.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScopeGuard>

namespace {

// Beside the other caches of the user; empty (tiles kept in memory only) without a home.
QString TileCacheFolder()
{
    const QString cache = CacheFolder();
    if (cache.isEmpty())
        return QString();
    const QString program = ChangeFileExt(ExtractFileName(environment().programPath()), QString());
    return PathJoin(PathJoin(PathJoin(cache, QStringLiteral("QUELT")), program),
                    QStringLiteral("tiles"));
}

} // namespace

TMapActions::TMapActions(TMainWindowHost& host) : TMainController(host)
{
    // A window of its own that goes with the main window.
    form_ = new TMapsForm(&host.window());
    form_->setObjectName(QStringLiteral("MapsForm"));
    TSettingsCache& settings = services().settingsCache;
    form_->useTiles(settings.getGlobalSettings(kTileUrlSetting),
                    settings.getGlobalSettings(kTileAttributionSetting), TileCacheFolder());
    followCards([this](TFileCard* card) { followCard(card); });
}

void TMapActions::followCard(TFileCard* card)
{
    TDiagramPanel* diagram = card->Diagram();
    diagram->setMapAvailable(true);
    connect(diagram, &TDiagramPanel::ShowMapRequested, this, [this, diagram] {
        form_->show();
        form_->raise();
        // Drawing may hide the form again: the selected track may carry no positions.
        drawSelection(*diagram);
    });
    connect(diagram, &TDiagramPanel::TrackSelected, this, [this, diagram] {
        if (form_->isVisible())
            drawSelection(*diagram);
    });
    connect(diagram, &TDiagramPanel::HideMapRequested, form_, &QWidget::hide);
}

void TMapActions::drawSelection(TDiagramPanel& diagram)
{
    // A track of a million positions takes a moment to become markers.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const TDiagramState& shown = diagram.renderer().state;
    const TTrackList* tracks = shown.content.Tracks.get();
    const auto index = static_cast<std::size_t>(diagram.interaction().SelectedTrackIndex);
    const TTrack* selected = tracks && index < tracks->size() ? (*tracks)[index].get() : nullptr;
    form_->drawData(shown.content.RootTrack(), selected, shown.SelectedStartTime,
                    shown.SelectedEndTime);
}
