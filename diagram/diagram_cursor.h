#pragma once
// The cursor over the time diagram: a crosshair and a small box with the date, the time and the
// value under the mouse, painted over the finished drawing (never into it), so that moving the
// mouse costs a copy of the areas it leaves and enters, not a drawing.

#include "diagram/diagram_renderer.h"

#include <QFont>
#include <QLine>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>

struct TCursorReadout
{
    bool shown = false; // false outside the plot: nothing is painted
    QLine vertical;
    QLine horizontal;
    QRect box; // the read-out box, in unscaled pixels beside the cursor
    // Date, time and value, each with its top-left corner and its extent.
    std::array<QString, 3> texts;
    std::array<QRect, 3> textRects;
    std::int32_t color = 0;      // the reference track's line colour (BGR)
    std::int32_t background = 0; // the sheet's colour (BGR)
    QFont font;

    // Every pixel the read-out paints.
    QRegion area() const;
};

// Pixel height of the read-out's font: a third of the box's height, less 2.
constexpr int kReadoutFontHeight = 50 / 3 - 2;

// The read-out for the mouse at (X, Y) over the last drawing of `renderer`, showing time `t`
// and the value and unit of the reference track (the one the value grid follows), whose colour
// it takes.
TCursorReadout CursorReadout(const TDiagramRenderer& renderer, TDateTime t, int X, int Y);

void DrawCursorReadout(QPainter& painter, const TCursorReadout& readout);
