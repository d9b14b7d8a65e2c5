#include "diagram/diagram_track.h"

#include "core/platform/debug_output.h"
#include "core/text/datetime_text.h"
#include "core/text/format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Round of core/text (halves to the even neighbour) for an offset already known to fit: the
// processor's rounding to nearest does exactly that, without the checks of the general routine,
// which a million values a drawing would pay for six times each.
bool toPixel(double offset, std::int32_t& pixel)
{
    if (!(std::fabs(offset) <= kMaxDiagramPixel)) // also false for NaN
        return false;
    pixel = static_cast<std::int32_t>(std::nearbyint(offset));
    return true;
}

struct Scaling
{
    const TTrackPlotInput& in;
    double pixelsPerDay;
    double pixelsPerUnit;

    // False when a position is not finite or does not fit.
    bool place(const TTrackValue& v, TDateTime steps, TCoordinates& c) const
    {
        const TResult& r = v.Result;
        std::int32_t dx = 0, dy = 0, dmax = 0, dmin = 0, dev = 0, distance = 0;
        if (!toPixel((v.TimeStamp - in.StartTime) * pixelsPerDay, dx) ||
            !toPixel((r.MeanValue - in.LowerScale) * pixelsPerUnit, dy) ||
            !toPixel((r.Maximum - in.LowerScale) * pixelsPerUnit, dmax) ||
            !toPixel((r.Minimum - in.LowerScale) * pixelsPerUnit, dmin) ||
            !toPixel(steps * pixelsPerDay, distance))
            return false;
        const double relative = RelativeUncertainty(r, in.deviationScale);
        if (relative > 0 && !toPixel(std::fabs(r.MeanValue * relative) * pixelsPerUnit, dev))
            return false;
        c.x = in.space.left + dx;
        const bool onBottom = r.Specifier == kSpecBelowLimit || r.Specifier == kSpecAboveLimit;
        c.y = onBottom ? in.space.bottom : in.space.bottom - dy;
        c.max = in.space.bottom - dmax;
        c.min = in.space.bottom - dmin;
        c.deviation = dev;
        c.distance = distance;
        return true;
    }
};

// A value whose drawn results could not be computed (stored as -5) would look like a real
// dip to -5: the line breaks there instead.
bool leavesGap(const TTrackValue& value, const TTrackStyle& style)
{
    const std::uint8_t drawn = style.LineStyle == kLineStyleMinMax
                                   ? kNotComputedMean | kNotComputedMinimum | kNotComputedMaximum
                                   : kNotComputedMean;
    return (value.NotComputed & drawn) != 0;
}

void reportSkipped(const TTrack& track, const TTrackValue& value)
{
    const QLoggingCategory& category = debugCategory(DebugArea::Ui);
    if (!category.isDebugEnabled())
        return;
    QString when;
    try {
        when = DateTimeToStr(value.TimeStamp);
    } catch (const std::exception&) {
        when = QString::number(value.TimeStamp);
    }
    DebugOutput(category, Format(QStringLiteral("Skipped %s on %s"), {track.TrackValue, when}));
}

// Keeps the drawn point nearest to a pixel.
class NearestSink : public TTrackPlotSink
{
public:
    // Squared distances below `limit` count.
    NearestSink(int x, int y, std::int64_t limit) : x_(x), y_(y), best_(limit) {}

    void beginPart() override {}
    void drawPoint(const TPlotPoint& p) override
    {
        const std::int64_t dx = std::int64_t(p.point.x) - x_;
        const std::int64_t dy = std::int64_t(p.point.y) - y_;
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < best_) { // the earlier of two as near stays
            best_ = distance;
            nearest = p.value;
        }
    }

    const TTrackValue* nearest = nullptr;

private:
    std::int64_t x_, y_, best_;
};

} // namespace

TTrackPlotSummary PlotTrack(TTrackHolder& holder, const TTrackPlotInput& input,
                            TTrackPlotSink& sink)
{
    TTrackPlotSummary summary;
    holder.current_integral = 0;
    const TTrack& track = *holder.Track;
    const TTrackStyle& style = track.Style;
    // A negative half width averages nothing.
    const std::int64_t window = 2 * static_cast<std::int64_t>(std::max(style.SmoothRange, 0)) + 1;
    const Scaling scaling{input, input.space.width() / (input.EndTime - input.StartTime),
                          input.space.height() / std::fabs(input.UpperScale - input.LowerScale)};

    // The last `window` coordinates of a part, value n at n % window: all that the average and
    // its centre need. A window longer than every part never fills, so the ring need not be.
    // Indices wrap by comparison and a window of 1 divides by nothing: a drawing of a million
    // values would otherwise spend most of its time dividing.
    std::size_t longestPart = 1;
    for (const RTimeRange& part : holder.getTrackParts())
        longestPart = std::max(longestPart, part.values.size());
    std::vector<TCoordinates> ring(static_cast<std::size_t>(
        std::min<std::int64_t>(window, static_cast<std::int64_t>(longestPart))));
    std::vector<const TTrackValue*> ringValues(ring.size()); // the value of each entry
    const auto average = [window](std::int64_t sum) {
        return static_cast<std::int32_t>(window == 1 ? sum : sum / window);
    };
    const std::size_t centreBack = static_cast<std::size_t>(window / 2);
    for (const RTimeRange& part : holder.getTrackParts()) {
        // A part whose times run backwards has its start after its end.
        if (std::min(part.StartDate, part.EndDate) > input.EndTime ||
            std::max(part.StartDate, part.EndDate) < input.StartTime)
            continue;
        sink.beginPart();
        std::int64_t n = 0;
        std::size_t slot = 0; // n % ring.size()
        std::int64_t sumY = 0, sumMax = 0, sumMin = 0;
        const TTrackValue* previous = nullptr;
        for (const PTrackValue valuePtr : part.values) {
            const TTrackValue& value = *valuePtr;
            if (leavesGap(value, style)) {
                // The run after the gap starts afresh: its own average, square and integral.
                if (n > 0)
                    sink.beginPart();
                n = 0;
                slot = 0;
                sumY = sumMax = sumMin = 0;
                previous = nullptr;
                continue;
            }
            TCoordinates c;
            if (!scaling.place(value, part.Steps, c)) {
                ++summary.skipped;
                reportSkipped(track, value);
                continue;
            }
            if (n >= window) {
                const TCoordinates& leaving = ring[slot];
                sumY -= leaving.y;
                sumMax -= leaving.max;
                sumMin -= leaving.min;
            }
            ring[slot] = c;
            ringValues[slot] = &value;
            const std::size_t newest = slot;
            slot = slot + 1 == ring.size() ? 0 : slot + 1;
            ++n;
            sumY += c.y;
            sumMax += c.max;
            sumMin += c.min;
            if (value.TimeStamp < input.StartTime || value.TimeStamp > input.EndTime)
                continue; // still part of the moving average

            if (n >= window) {
                TPlotPoint p;
                // The ring holds exactly the window here.
                const std::size_t centreSlot =
                    newest >= centreBack ? newest - centreBack : newest + ring.size() - centreBack;
                const TCoordinates& centre = ring[centreSlot];
                p.value = ringValues[centreSlot];
                p.point.x = centre.x;
                p.point.distance = centre.distance;
                p.point.deviation = centre.deviation;
                p.point.y = average(sumY);
                p.point.max = average(sumMax);
                p.point.min = average(sumMin);
                p.newest = c;
                p.first = n == window;
                // Skipped values never count: a part missing one gets no closing square.
                p.last = n == static_cast<std::int64_t>(part.values.size());
                sink.drawPoint(p);
            }
            if (style.CalculateIntegral && n > 1 && previous != nullptr) {
                const double lo = std::min(previous->Result.MeanValue, value.Result.MeanValue);
                const double hi = std::max(previous->Result.MeanValue, value.Result.MeanValue);
                holder.current_integral +=
                    (value.TimeStamp - previous->TimeStamp) * 24 * (lo + (hi - lo) / 2);
            }
            previous = &value;
        }
    }
    if (summary.skipped > 0)
        DebugOutput(DebugArea::Ui, Format(QStringLiteral("Skipped %d on %s"),
                                          {summary.skipped, track.TrackValue}));
    summary.integral = holder.current_integral;
    return summary;
}

const TTrackValue* NearestPlottedValue(TTrackHolder& holder, const TTrackPlotInput& input, int X,
                                       int Y, int radius)
{
    const double integral = holder.current_integral;
    NearestSink sink(X, Y, std::int64_t(radius) * radius + 1);
    PlotTrack(holder, input, sink);
    holder.current_integral = integral;
    return sink.nearest;
}
