#pragma once
// The map form: the positions of one track's values as markers on a map. Created once and kept
// hidden; the diagram shows and fills it.

#include "core/model/records.h"
#include "map/map_plan.h"

#include <QWidget>

class TMapWidget;
class TNetworkTiles;

class TMapsForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMapsForm(QWidget* parent = nullptr);

    // The values of `SelectedTrack` stamped in [StartTime, EndTime]; `TrackList` is not used.
    void drawData(const TTrack* TrackList, const TTrack* SelectedTrack, TDateTime StartTime,
                  TDateTime EndTime);
    void addValue(double Lattitude, double Longitude, const QString& Name, const QString& value);
    // Raster tiles from the URL template ("{z}", "{x}", "{y}") under the markers, cached in the
    // folder; an empty template gives the plain sheet again. See TNetworkTiles.
    void useTiles(const QString& urlTemplate, const QString& attribution,
                  const QString& cacheFolder);

    TMapWidget* map1 = nullptr;

private:
    void applyPlan(const TMapPlan& plan);
    void writeHeadLinks();
    void map1MapInitialized();

    TNetworkTiles* tiles_ = nullptr;
};
