#pragma once
// Paints one track of the time diagram: lines between the drawn points, squares at the first
// and last point of every part (at every point for line style 1), grey error bars (style 2),
// lines through the minima and maxima (style 3), clipped to the plot (whole squares on its edges).
//
// A million values on a screen two thousand pixels wide share pixel columns. For the styles
// that draw nothing but strokes of one colour (0 and 3) the strokes of a column are merged:
// consecutive points in one column are joined by vertical segments whose union is the segment
// from the column's lowest to its highest point, and the lines into and out of the column stay
// as they are, so the pixels are the same as drawing every segment.

#include "diagram/diagram_track.h"

#include <QPainter>

TTrackPlotSummary DrawTrack(QPainter& painter, TTrackHolder& holder, const TTrackPlotInput& input,
                            int lineWidth, bool decimate);
