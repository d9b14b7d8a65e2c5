/*
 * Draws a peak's region as layers in a box whose origin is moved to the rectangle's corner, so the
 * plan needs just a width and a height. An invalid plan gives a crossed box with a text instead of
 * curves. The painter's state is saved first and restored last, so the caller's pen, brush and
 * origin survive.
 */
#include "instrument/windows/peak_roi_painter.h"

#include "instrument/peak_roi_plan.h"

#include <QPainter>

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGreen(0x00, 0x80, 0x00);

// The box crossed by its diagonals, the text centred one text height below the top.
void DrawNoRoi(QPainter& painter, int width, int height)
{
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.drawLine(0, height - 1, width - 1, 0);
    const QString text = QStringLiteral("No valid ROI");
    const QFontMetrics metrics = painter.fontMetrics();
    const int x = (width - metrics.horizontalAdvance(text)) / 2;
    // drawText takes the baseline, not the top: with a height of 16 and an ascent of 12 the
    // baseline is 28, so the text starts at 16.
    painter.drawText(x, metrics.height() + metrics.ascent(), text);
}

} // namespace

void DrawPeakRoi(QPainter& painter, const QRect& rect, const TGammaQuantifierPeak* peak)
{
    painter.save();
    painter.translate(rect.topLeft());
    const int width = rect.width();
    const int height = rect.height();
    painter.fillRect(0, 0, width, height, Qt::white);
    if (peak != nullptr) {
        const TPeakRoiPlan plan = PlanPeakRoi(*peak, width, height);
        if (!plan.Valid) {
            DrawNoRoi(painter, width, height);
        } else {
            painter.setPen(Qt::NoPen);
            // The bars come first, as later layers cover earlier ones.
            for (const QRect& bar : plan.Bars)
                painter.fillRect(bar, kSilver);
            painter.setPen(QPen(Qt::red, 2));
            painter.drawLines(plan.Smoothed.data(), int(plan.Smoothed.size()));
            if (plan.HasDerivative) {
                painter.setPen(QPen(Qt::blue, 1));
                painter.drawLine(plan.ZeroLine);
                painter.setPen(QPen(Qt::blue, 2));
                painter.drawLines(plan.Derivative.data(), int(plan.Derivative.size()));
            }
            painter.setPen(QPen(kGreen, 2));
            painter.drawLine(plan.Centre);
            painter.setPen(QPen(kGreen, 1));
            painter.drawLine(plan.LowerEdge);
            painter.drawLine(plan.UpperEdge);
        }
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The outline of drawRect reaches one pixel beyond the given size, so a box 100 wide is drawn
    // with 99 and covers columns 0 to 99.
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.restore();
}
