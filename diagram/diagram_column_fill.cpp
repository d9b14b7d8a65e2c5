#include "diagram/diagram_column_fill.h"

#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <algorithm>
#include <cstdlib>

namespace {

// The image whose pixels a line of the painter's pen sets as LinePixelRuns says, or null.
QImage* fillableImage(const QPainter& painter, const QColor& color)
{
    const QPen& pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.widthF() > 1 || color.alpha() != 255 ||
        pen.color() != color || painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1 || painter.paintEngine() == nullptr ||
        painter.paintEngine()->type() != QPaintEngine::Raster ||
        painter.deviceTransform().type() != QTransform::TxNone ||
        painter.device()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(painter.device());
    const QImage::Format format = image->format();
    // Shared data would be copied by writing, away from what the painter paints on.
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
    return direct && image->isDetached() ? image : nullptr;
}

// Where a line may be filled: inside the clip and the device, where no end is moved.
QRect fillableArea(const QPainter& painter)
{
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    if (!painter.hasClipping())
        return device;
    const QRegion clip = painter.clipRegion();
    return clip.rectCount() == 1 ? clip.boundingRect() & device : QRect();
}

// Joins runs of one column that touch or overlap, in the order they come (the merged strokes
// come column by column).
class ColumnRuns
{
public:
    void add(const QRect& run)
    {
        if (!runs_.empty()) {
            QRect& last = runs_.back();
            if (last.x() == run.x() && run.top() <= last.bottom() + 1 &&
                last.top() <= run.bottom() + 1) {
                last.setTop(std::min(last.top(), run.top()));
                last.setBottom(std::max(last.bottom(), run.bottom()));
                return;
            }
        }
        runs_.push_back(run);
    }

    // Writes the runs' pixels into the image the painter paints on: a column at a time, which
    // the painter's own fill does row by row at many times the cost.
    void fill(QImage& image, const QColor& color) const
    {
        const QRgb pixel = color.rgba();
        const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
        QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
        for (const QRect& run : runs_) {
            QRgb* p = bits + run.top() * stride + run.x();
            for (int y = run.top(); y <= run.bottom(); ++y, p += stride)
                *p = pixel;
        }
    }

private:
    std::vector<QRect> runs_;
};

QRect columnRun(int x, int from, int to)
{
    return QRect(QPoint(x, std::min(from, to)), QPoint(x, std::max(from, to)));
}

} // namespace

TPixelRuns LinePixelRuns(const QLine& line)
{
    const int x = line.x1();
    if (line.x2() == x)
        return {{columnRun(x, line.y1(), line.y2())}, 1};
    if (line.x2() != x - 1)
        return {};
    // From a row in the right column to a row in the left one.
    const int right = line.y1();
    const int left = line.y2();
    const QRect rightEnd(x, right, 1, 1);
    if (right == left)
        return {{columnRun(x - 1, left, left), rightEnd}, 2};
    if (right < left)
        return {{columnRun(x - 1, right + 1, left), rightEnd}, 2};
    // Going down, the raster engine steps the column in 16.16 fixed point from the left end;
    // the rounding of that step decides whether the last row reaches the right column.
    const int rows = right - left;
    const int step = 65536 / rows;
    if ((step >> 1) + rows * step >= 65536)
        return {{columnRun(x - 1, left, right - 1), rightEnd}, 2};
    return {{columnRun(x - 1, left, right)}, 1};
}

void DrawLinesFilled(QPainter& painter, const std::vector<QLine>& lines, const QColor& color)
{
    QImage* const image = fillableImage(painter, color);
    if (image == nullptr) {
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    const QRect area = fillableArea(painter);
    ColumnRuns runs;
    std::vector<QLine> rest;
    for (const QLine& line : lines) {
        const TPixelRuns pixels = area.contains(line.p1()) && area.contains(line.p2())
                                      ? LinePixelRuns(line)
                                      : TPixelRuns{};
        if (pixels.count == 0)
            rest.push_back(line);
        for (int i = 0; i < pixels.count; ++i)
            runs.add(pixels.runs[i]);
    }
    runs.fill(*image, color);
    painter.drawLines(rest.data(), static_cast<int>(rest.size()));
}
