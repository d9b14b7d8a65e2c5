#pragma once
// Paints a map: a plain sheet with a labelled degree graticule, or the tiles there are with the
// line naming their source; then the markers and a scale bar. One routine for the widget, image
// export, tests and benchmarks.

#include "map/map_markers.h"
#include "map/map_tiles.h"
#include "map/web_mercator.h"

#include <QRect>

class QPainter;

// n pixels of a 96-dpi screen on a device of `dpi` logical dots per inch.
int MapDesignPixels(int dpi, int n);

// The radius of a marker's dot; a pointer within it is over the marker.
int MarkerRadius(int dpi);
// How far a marker's dot with its rim reaches from the pixel it is centred on.
int MarkerReach(int dpi);

// Without tiles (nullptr) the sheet stays plain and nothing is fetched.
void PaintMap(QPainter& painter, const QRect& rect, const TMapView& view,
              const TMapMarkers& markers, int dpi, TMapTiles* tiles = nullptr);
