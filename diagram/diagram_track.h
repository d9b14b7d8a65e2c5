#pragma once
// One track of the time diagram as pixels: every value of every gap-free part inside the shown
// time range becomes a point, smoothed by a centred moving average, and the trapezoid integral
// of the shown values (value x hours) is summed. A value whose pixel position is not finite or
// too far off the device is skipped, counted and named in the debug output. A value whose drawn
// results could not be computed (NotComputed) breaks the line: the run after it starts afresh.

#include "core/model/track_holder.h"
#include "diagram/diagram_layout.h"
#include "evaluation/result_uncertainty.h"

#include <cstdint>

// Pixel coordinates beyond this are not drawn; it keeps every sum of two of them in 32 bits.
constexpr std::int32_t kMaxDiagramPixel = 1 << 29;

// One drawn point: the averaged point, and the newest value's own coordinates (its error bar).
struct TPlotPoint
{
    TCoordinates point;
    TCoordinates newest;
    bool first = false; // first drawn point of its part
    bool last = false;  // drawn at the part's last value
    // The value whose time places the point: the centre of the smoothing window.
    const TTrackValue* value = nullptr;
};

class TTrackPlotSink
{
public:
    virtual ~TTrackPlotSink() = default;
    virtual void beginPart() = 0;
    virtual void drawPoint(const TPlotPoint& point) = 0;
};

struct TTrackPlotInput
{
    TDiagramRect space; // the plot
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    double LowerScale = 0;
    double UpperScale = 0;
    TDeviationScale deviationScale = TDeviationScale::Fraction;
};

struct TTrackPlotSummary
{
    double integral = 0;
    int skipped = 0;
};

// Walks the holder's track (which must be visible; the caller checks) and hands every drawn
// point to `sink`. Sets the holder's current_integral.
TTrackPlotSummary PlotTrack(TTrackHolder& holder, const TTrackPlotInput& input,
                            TTrackPlotSink& sink);

// The value whose drawn point lies nearest to (X, Y), at most `radius` pixels away (the earlier
// one of two as near); nullptr when none is that near. The holder's integral stays as it was.
const TTrackValue* NearestPlottedValue(TTrackHolder& holder, const TTrackPlotInput& input, int X,
                                       int Y, int radius);
