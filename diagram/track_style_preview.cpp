/*
 * Paints a small sample of a track style into a given box: a white ground, the line in its own
 * width, then the additions of its line style with a thin pen. Everything is placed from the box's
 * middle, and the painter's state is saved and restored around it. A style with no additions shows
 * the plain line.
 */
#include "diagram/track_style_preview.h"

#include "diagram/diagram_text.h"

#include <QPen>

namespace {

// How far the error bar and the band lines lie above and below the line.
constexpr int kBandOffset = 10;
// Where the line starts and ends inside the box.
constexpr int kLineInset = 5;

} // namespace

void PaintLineStyleBox(QPainter& painter, const QRect& box, const TTrackStyle& style)
{
    painter.save();
    const QColor color = ColorFromBgr(style.LineColor);
    const int w = box.width();
    const int h = box.height();
    const int left = box.left();
    const int top = box.top();
    const int middle = top + h / 2;
    painter.fillRect(box, Qt::white);
    QPen pen(color);
    pen.setWidth(style.LineWidth);
    painter.setPen(pen);
    painter.drawLine(left + kLineInset, middle, left + w - kLineInset, middle);

    // Bars and band lines stay one pixel thin, however wide the line is.
    pen.setWidth(1);
    painter.setPen(pen);
    if (style.LineStyle == kLineStyleMarks || style.LineStyle == kLineStyleErrorBars) {
        // The mark grows with the line: width 2 gives a square of 6 pixels that starts 3 left of
        // the centre. The caps of the error bar span the same columns, x to x + side - 1.
        const int side = 3 * style.LineWidth;
        const int x = left + w / 2 - side / 2;
        painter.fillRect(QRect(x, middle - side / 2, side, side), color);
        if (style.LineStyle == kLineStyleErrorBars) {
            const int centre = left + w / 2;
            painter.drawLine(centre, middle + kBandOffset, centre, middle - kBandOffset);
            for (const int y : {middle + kBandOffset, middle - kBandOffset})
                painter.drawLine(x, y, x + side - 1, y);
        }
    } else if (style.LineStyle == kLineStyleMinMax) {
        for (const int y : {middle + kBandOffset, middle - kBandOffset})
            painter.drawLine(left + kLineInset, y, left + w - kLineInset, y);
    }
    painter.restore();
}
