#pragma once
// Paints a map without tiles: a plain sheet, a labelled degree graticule, the markers and a scale
// bar. One routine for the widget, image export and tests.

#include "map/map_plan.h"
#include "map/web_mercator.h"

#include <QRect>
#include <vector>

class QPainter;

// n pixels of a 96-dpi screen on a device of `dpi` logical dots per inch.
int MapDesignPixels(int dpi, int n);

// The radius of a marker's dot; a pointer within it is over the marker.
int MarkerRadius(int dpi);

void PaintMap(QPainter& painter, const QRect& rect, const TMapView& view,
              const std::vector<TMapMarker>& markers, int dpi);
