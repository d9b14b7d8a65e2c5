/*
 * Draws a track by letting PlotTrack feed its points to one of two sinks. DirectSink paints each
 * point as it arrives. ColumnSink only gathers strokes, joining points that share a pixel column,
 * and paints them once the walk is over. DrawTrack chooses the sink, sets clip and brush around
 * both ways, and restores the painter afterwards.
 */
#include "diagram/diagram_stroke.h"

#include "diagram/diagram_column_fill.h"
#include "diagram/diagram_text.h"

#include <QLine>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::int32_t kErrorBarColor = 0x808080;

QPen strokePen(std::int32_t bgr, int width)
{
    QPen pen(ColorFromBgr(bgr));
    pen.setWidth(width);
    return pen;
}

// Half the side of the square marking a point.
int markHalfSize(int lineWidth)
{
    // Integer division rounds down: a line width of 3 gives 4, hence a square of 9 pixels.
    return (3 * lineWidth) / 2;
}

// The longest half of an error bar's caps.
int errorBarCapReach(int lineWidth)
{
    return 5 * lineWidth;
}

// The filled square marking a point.
void drawMark(QPainter& painter, const TCoordinates& p, int lineWidth, const QColor& color)
{
    const int h = markHalfSize(lineWidth);
    // The odd side 2 * h + 1 keeps the point in the middle pixel of its square.
    painter.fillRect(QRect(p.x - h, p.y - h, 2 * h + 1, 2 * h + 1), color);
}

// Draws every point as it comes, in the order the strokes overlap.
class DirectSink : public TTrackPlotSink
{
public:
    DirectSink(QPainter& painter, const TTrackStyle& style, int lineWidth)
        : painter_(painter), style_(style), lineWidth_(lineWidth),
          color_(ColorFromBgr(style.LineColor))
    {
    }

    // Without this, the first point after a gap could be joined to the last one before it.
    void beginPart() override { hasPrevious_ = false; }

    void drawPoint(const TPlotPoint& p) override
    {
        // The bar is drawn first, so that the line and squares lie over it. It stands at the
        // newest value, which smoothing sets apart from the averaged point.
        if (style_.LineStyle == kLineStyleErrorBars)
            drawErrorBar(p.newest);
        // Set anew for each point, because the error bar and the minimum and maximum lines leave
        // another pen behind.
        painter_.setPen(strokePen(style_.LineColor, lineWidth_));
        if (p.first || p.last || style_.LineStyle == kLineStyleMarks)
            drawMark(painter_, p.point, lineWidth_, color_);
        if (!p.first && hasPrevious_)
            painter_.drawLine(p.point.x, p.point.y, previous_.x, previous_.y);
        if (style_.LineStyle == kLineStyleMinMax && hasPrevious_) {
            // Half the width, but never 0: a line width of 1 stays 1.
            painter_.setPen(strokePen(style_.LineColor, std::max(lineWidth_ / 2, 1)));
            painter_.drawLine(p.point.x, p.point.min, previous_.x, previous_.min);
            painter_.drawLine(p.point.x, p.point.max, previous_.x, previous_.max);
        }
        previous_ = p.point;
        hasPrevious_ = true;
    }

private:
    void drawErrorBar(const TCoordinates& p)
    {
        // A deviation that rounds to no pixel gets no bar, not even caps.
        if (p.deviation < 1)
            return;
        painter_.setPen(strokePen(kErrorBarColor, lineWidth_ / 2));
        // Half the distance between values keeps the caps of regular neighbours from overlapping:
        // with line width 2 and distance 12, each half is min(10, 6) = 6. The absolute value
        // covers steps that run backwards.
        const int c = std::min(errorBarCapReach(lineWidth_), std::abs(p.distance) / 2);
        painter_.drawLine(p.x, p.y + p.deviation, p.x, p.y - p.deviation);
        painter_.drawLine(p.x + c, p.y + p.deviation, p.x - c, p.y + p.deviation);
        painter_.drawLine(p.x + c, p.y - p.deviation, p.x - c, p.y - p.deviation);
    }

    QPainter& painter_;
    const TTrackStyle& style_;
    int lineWidth_;
    QColor color_;
    TCoordinates previous_;
    bool hasPrevious_ = false;
};

// A polyline whose points sharing a column become one vertical segment.
class ColumnPolyline
{
public:
    explicit ColumnPolyline(std::vector<QLine>& lines) : lines_(lines) {}

    // Points (5,10), (5,4), (5,7), (6,8) give the vertical (5,10)-(5,4) and then the line
    // (6,8)-(5,7). The column is written only when a point with another x arrives or end() is
    // called.
    void add(int x, int y)
    {
        if (open_ && run_.x == x) {
            // Kept apart from the extremes, since the line to the next column leaves from the last
            // point.
            run_.last = y;
            run_.low = std::min(run_.low, y);
            run_.high = std::max(run_.high, y);
            ++run_.count;
            return;
        }
        if (open_) {
            flush();
            lines_.emplace_back(x, y, run_.x, run_.last); // from the point to its predecessor
        }
        run_ = Run{x, y, y, y, 1};
        open_ = true;
    }

    // Writes the pending column and cuts the line, so the next point starts without a connection.
    // A second call in a row does nothing.
    void end()
    {
        if (open_)
            flush();
        open_ = false;
    }

private:
    struct Run
    {
        // low and high compare y values, so high is the lower place on the screen.
        int x, last, low, high, count;
    };

    void flush()
    {
        // A lone point needs no vertical; the lines to its neighbours already touch it.
        if (run_.count > 1)
            lines_.emplace_back(run_.x, run_.high, run_.x, run_.low);
    }

    std::vector<QLine>& lines_;
    Run run_{};
    bool open_ = false;
};

// Collects the strokes of styles 0 and 3 and draws them merged per column.
class ColumnSink : public TTrackPlotSink
{
public:
    ColumnSink(const TTrackStyle& style) : style_(style) {}

    void beginPart() override { endPart(); }

    void drawPoint(const TPlotPoint& p) override
    {
        // Squares are kept only for the ends of a part, which is why DrawTrack sends no style with
        // a square at every point here.
        if (p.first || p.last)
            marks_.push_back(p.point);
        line_.add(p.point.x, p.point.y);
        if (style_.LineStyle == kLineStyleMinMax) {
            min_.add(p.point.x, p.point.min);
            max_.add(p.point.x, p.point.max);
        }
    }

    // To be called after PlotTrack has returned: nothing signals the end of the last part, so its
    // open columns are written here. The squares come after the main line and the thinner minimum
    // and maximum lines last.
    void paint(QPainter& painter, int lineWidth)
    {
        endPart();
        const QColor color = ColorFromBgr(style_.LineColor);
        painter.setPen(strokePen(style_.LineColor, lineWidth));
        DrawLinesFilled(painter, lines_, color);
        for (const TCoordinates& mark : marks_)
            drawMark(painter, mark, lineWidth, color);
        if (!minMaxLines_.empty()) {
            painter.setPen(strokePen(style_.LineColor, std::max(lineWidth / 2, 1)));
            DrawLinesFilled(painter, minMaxLines_, color);
        }
    }

private:
    void endPart()
    {
        line_.end();
        min_.end();
        max_.end();
    }

    const TTrackStyle& style_;
    std::vector<QLine> lines_;
    std::vector<QLine> minMaxLines_;
    std::vector<TCoordinates> marks_;
    // The polylines refer to the vectors above, so a copied sink would append to the vectors of
    // its source. min_ and max_ share one vector, as both are drawn with the same pen.
    ColumnPolyline line_{lines_};
    ColumnPolyline min_{minMaxLines_};
    ColumnPolyline max_{minMaxLines_};
};

} // namespace

TTrackPlotSummary DrawTrack(QPainter& painter, TTrackHolder& holder, const TTrackPlotInput& input,
                            int lineWidth, bool decimate)
{
    const TTrackStyle& style = holder.Track->Style;
    painter.save();
    // Values off the scale would cross the axes and margins. What is drawn around a point on
    // the plot's edges (squares, error bar caps of the first and last value, values at a
    // limit) stays whole.
    const int h = markHalfSize(lineWidth);
    // Error bar caps reach out sideways only, so the clip is widened by their length left and
    // right but by the square alone above and below.
    const int across = std::max(h, errorBarCapReach(lineWidth));
    painter.setClipRect(QRect(QPoint(input.space.left - across, input.space.top - h),
                              QPoint(input.space.right + across, input.space.bottom + h)));
    painter.setBrush(ColorFromBgr(style.LineColor));
    // Marks at every point and error bars would be lost in merging, so those styles are always
    // drawn directly.
    const bool merge =
        decimate && (style.LineStyle == kLineStyleLine || style.LineStyle == kLineStyleMinMax);
    TTrackPlotSummary summary;
    if (merge) {
        ColumnSink sink(style);
        summary = PlotTrack(holder, input, sink);
        sink.paint(painter, lineWidth);
    } else {
        DirectSink sink(painter, style, lineWidth);
        summary = PlotTrack(holder, input, sink);
    }
    painter.restore();
    return summary;
}
