#pragma once
// Raster tiles under the map, optional: which tiles of 256 pixels cover a view, their addresses
// from a URL template, and what the painting asks of whoever fetches them.

#include "map/web_mercator.h"

#include <QHashFunctions>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

class QImage;

struct TTileKey
{
    int Zoom = 0;
    int X = 0; // column from longitude -180
    int Y = 0; // row from the north

    friend bool operator==(const TTileKey&, const TTileKey&) = default;
};

inline size_t qHash(const TTileKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Zoom, key.X, key.Y);
}

struct TPlacedTile
{
    TTileKey Key;
    QRectF Target; // viewport pixels
};

// The tiles of the whole zoom nearest the view's that cover the viewport, row by row from the top
// left; only those of the world square (the map does not repeat around the date line).
std::vector<TPlacedTile> TilesInView(const TMapView& view, const QSize& viewport);

// The template with "{z}", "{x}" and "{y}" replaced by the tile's numbers.
QString TileUrl(const QString& urlTemplate, const TTileKey& key);

// Where the painting finds tiles.
class TMapTiles
{
public:
    virtual ~TMapTiles() = default;
    // The tile's picture; nullptr while it is not there (asking may start fetching it).
    virtual const QImage* tile(const TTileKey& key) = 0;
    // The line that names where the tiles come from, drawn on the map.
    virtual QString attribution() const = 0;
};
