#include "diagram/diagram_column_fill.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kHeight = 1300;

QImage blank()
{
    QImage image(4, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Every line from a row of one column to any row of the same or the column to its left, for
// both pens the diagram strokes with: the runs set exactly the pixels the painter does (going
// down, the last row lands in one column or the other by the painter's rounding).
TEST(DiagramColumnFill, RunsSetThePixelsOfTheLine)
{
    for (const int penWidth : {0, 1}) {
        for (const int toColumn : {1, 2}) {
            for (const int from : {0, 5, 650, kHeight - 1}) {
                for (int to = 0; to < kHeight; ++to) {
                    const QLine line(2, from, toColumn, to);
                    QImage stroked = blank();
                    {
                        QPainter painter(&stroked);
                        QPen pen(Qt::black);
                        pen.setWidth(penWidth);
                        painter.setPen(pen);
                        painter.drawLine(line);
                    }
                    QImage filled = blank();
                    {
                        QPainter painter(&filled);
                        const TPixelRuns pixels = LinePixelRuns(line);
                        for (int i = 0; i < pixels.count; ++i)
                            painter.fillRect(pixels.runs[i], Qt::black);
                    }
                    if (stroked != filled) {
                        ADD_FAILURE() << "pen " << penWidth << ", from (2, " << from << ") to ("
                                      << toColumn << ", " << to << ")";
                        return;
                    }
                }
            }
        }
    }
}

TEST(DiagramColumnFill, OtherLinesHaveNoRuns)
{
    for (const QLine& line : {QLine(2, 5, 0, 9), QLine(2, 5, 3, 9), QLine(0, 0, 7, 0)})
        EXPECT_EQ(LinePixelRuns(line).count, 0);
}

// Where the pixels are not known (a scaled painter, a clip cutting the lines, a pen of two
// pixels), the lines are stroked; where they are, the same picture comes out.
TEST(DiagramColumnFill, DrawsWhatTheLinesDraw)
{
    const std::vector<QLine> lines = {{10, 40, 10, 5},  {11, 90, 10, 40}, {11, 90, 11, 20},
                                      {12, 3, 11, 20},  {12, 3, 12, 3},   {30, 50, 12, 3},
                                      {31, 60, 30, 50}, {31, 60, 31, 99}, {32, 99, 31, 99}};
    struct Case
    {
        const char* name;
        std::function<void(QPainter&)> setUp;
    };
    const Case cases[] = {
        {"plain", [](QPainter&) {}},
        {"clipped", [](QPainter& p) { p.setClipRect(QRect(0, 10, 40, 60)); }},
        {"scaled", [](QPainter& p) { p.scale(1.5, 1.5); }},
        {"wide pen", [](QPainter& p) { p.setPen(QPen(Qt::blue, 2)); }},
        {"antialiased", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage stroked(60, 160, QImage::Format_RGB32);
        stroked.fill(Qt::white);
        QImage filled = stroked.copy();
        for (QImage* image : {&stroked, &filled}) {
            QPainter painter(image);
            painter.setPen(QPen(Qt::blue, 0));
            c.setUp(painter);
            if (image == &stroked)
                painter.drawLines(lines.data(), static_cast<int>(lines.size()));
            else
                DrawLinesFilled(painter, lines, QColor(Qt::blue));
        }
        EXPECT_TRUE(stroked == filled);
    }
}
