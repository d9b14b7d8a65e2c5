#pragma once
// Strokes of a one-pixel pen set as runs of pixels. The painter strokes a steep line a pixel at a
// time at several times the cost of writing it; the merged strokes of a dense track are nearly
// all vertical or one column wide, so writing each column's rows straight into the image gives
// the same picture in a fraction of the time. It holds only where the pixels of such a stroke
// are known exactly: a solid opaque pen one pixel wide, no antialiasing, an untransformed
// 32-bit image painted by the raster engine, both ends inside the clip. Every other stroke is
// drawn as a line.

#include <QColor>
#include <QLine>
#include <QPainter>
#include <QRect>
#include <array>
#include <vector>

// Up to two runs of rows, each in one column.
struct TPixelRuns
{
    std::array<QRect, 2> runs;
    int count = 0;
};

// The pixels a one-pixel line from (x1, y1) to (x2, y2) sets on a raster image, as runs of rows
// in one column each, left column first, when it is vertical or goes one column
// to the left. None for any other line.
TPixelRuns LinePixelRuns(const QLine& line);

// Draws `lines` with the painter's pen (of `color`), writing what can be written directly.
void DrawLinesFilled(QPainter& painter, const std::vector<QLine>& lines, const QColor& color);
