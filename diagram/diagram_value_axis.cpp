/*
 * Works out a value axis as texts and pixel positions, then paints it from them. LayOutValueAxis
 * places the marks of the scale with ValueMarkY, blanks numbers that would collide, and fits unit
 * and name into the room left over. DrawValueAxis measures nothing and adds its own x to the
 * horizontal offsets, so one layout can be painted at any x.
 */
#include "diagram/diagram_value_axis.h"

#include "core/text/rounding.h"
#include "diagram/diagram_axis_labels.h"
#include "diagram/diagram_text.h"
#include "diagram/diagram_track.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

void setPen(QPainter& painter, const QColor& color, int width)
{
    QPen pen(color);
    pen.setWidth(width);
    painter.setPen(pen);
}

// `text`, cut short with an ellipsis where it is longer than `room` pixels.
QString fitted(const QFontMetrics& metrics, const QString& text, int room)
{
    return metrics.horizontalAdvance(text) <= room ? text
                                                   : metrics.elidedText(text, Qt::ElideRight, room);
}

} // namespace

// With limits 0 to 10 and a plot height of 200, the value 2.5 lies 50 pixels above axisY. On
// false, y is left unchanged.
bool ValueMarkY(double v, const TScaleDefinition& scale, const TDiagramLayout& layout, int& y)
{
    const double offset =
        (v - scale.LowerLimit) * layout.PlotHeight / std::fabs(scale.UpperLimit - scale.LowerLimit);
    // Equal limits divide by zero and end here as infinity or NaN. The bound also keeps the
    // conversion to int below in range.
    if (!std::isfinite(offset) || std::fabs(offset) > kMaxDiagramPixel)
        return false;
    y = layout.axisY - static_cast<int>(Round(offset));
    return true;
}

TValueAxis LayOutValueAxis(const TValueAxisInput& input, const TDiagramLayout& layout,
                           const TDiagramRect& rect, const QFont& font, QPaintDevice* device,
                           const TFormatSettings& settings)
{
    const int dpi = device->logicalDpiY();
    const auto S = [dpi](int n) { return ScaleToDpi(dpi, n); };
    const QFontMetrics metrics(font, device);
    const int x = input.placement.x;
    // Relative to the axis line, since DrawValueAxis adds the x of the line again.
    const int labelX = input.placement.labelX - x;

    TValueAxis axis;
    axis.font = font;
    axis.color = ColorFromBgr(input.color);
    axis.background = ColorFromBgr(input.background);
    axis.lineWidth = S(3);
    axis.lineTop = layout.plotTop;
    axis.lineBottom = layout.axisY;
    axis.tickWidth = S(1);
    axis.tick = input.placement.right ? S(8) : -S(8);

    std::vector<double> marks;
    for (const double v : ScaleMarks(input.scale)) {
        int y = 0;
        if (ValueMarkY(v, input.scale, layout, y)) {
            // Both lists grow together, so labels[i] belongs to tickY[i]; a mark that cannot be
            // placed gets neither.
            marks.push_back(v);
            axis.tickY.push_back(y);
        }
    }
    // A number is centred on its tick. Where a narrow range needs long numbers, a number that
    // would run into the one below it is left out; its tick stays.
    const std::vector<QString> labels = ValueMarkLabels(marks, input.scale.SubDivision, settings);
    // The extent of the numbers starts inside out, from rect.bottom to rect.top, so the first
    // number shown sets both ends.
    TAxisColumn column{rect.top + S(5), rect.bottom - S(7), rect.bottom,
                       rect.top,        !labels.empty(),    S(4)};
    const int gap = S(4);
    std::optional<std::pair<int, int>> lastShown; // top and bottom of the last number shown
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int width = metrics.horizontalAdvance(labels[i]);
        // The text runs upwards from its start: 30 pixels wide at tick 100, it starts at 115 and
        // ends at 85.
        const int start = axis.tickY[i] + width / 2;
        // Clear means wholly above or wholly below the last number shown, by more than the gap. If
        // that one spans 85 to 115 and the gap is 4, a number starting at 80 is shown and one
        // starting at 81 is not.
        const bool clear =
            !lastShown || start + gap < lastShown->first || start - width > lastShown->second + gap;
        // A number left out is stored as an empty text, because DrawValueAxis reads numbers[i] for
        // every tick. lastShown stays as it is, so the next number is compared with one really
        // drawn.
        axis.numbers.push_back({clear ? labels[i] : QString(), labelX, start});
        if (!clear)
            continue;
        lastShown = {start - width, start};
        column.marksTop = std::min(column.marksTop, start - width);
        column.marksBottom = std::max(column.marksBottom, start);
    }

    // The unit ends S(5) below the top, the name starts S(7) above the bottom; each gives up its
    // end rather than run into the numbers.
    const TAxisTitleRoom room = AxisTitleRoom(column);
    // Only now is the extent of the numbers final, and with it the room for the two texts.
    const QString unit = fitted(metrics, input.unit, room.unit);
    // Starting one text width below column.top makes the upward text end exactly there.
    axis.unit = {unit, labelX, column.top + metrics.horizontalAdvance(unit)};
    axis.name = {fitted(metrics, input.name, room.name), labelX, column.bottom};
    return axis;
}

void DrawValueAxis(QPainter& painter, const TValueAxis& axis, int x)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(axis.font);
    // Each text fills its cell with the background colour and so covers what was drawn beneath it.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(axis.background);
    setPen(painter, axis.color, axis.lineWidth);
    painter.drawLine(x, axis.lineTop, x, axis.lineBottom);
    TextOutRotated(painter, x + axis.unit.x, axis.unit.y, axis.unit.text);
    TextOutRotated(painter, x + axis.name.x, axis.name.y, axis.name.text);
    // Only the width changes; the numbers take their colour from this pen too.
    setPen(painter, axis.color, axis.tickWidth);
    for (std::size_t i = 0; i < axis.tickY.size(); ++i) {
        painter.drawLine(x, axis.tickY[i], x + axis.tick, axis.tickY[i]);
        const TValueAxis::Text& number = axis.numbers[i];
        TextOutRotated(painter, x + number.x, number.y, number.text);
    }
    painter.restore();
}
