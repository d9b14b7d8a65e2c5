#include "diagram/diagram_interaction.h"

#include "core/model/track_holder.h"
#include "core/text/rounding.h"
#include "diagram/diagram_track.h"

#include <algorithm>
#include <cmath>

namespace {

// The running extent of the values a scale is to show.
struct Extent
{
    double low = 0;
    double high = 0;
    bool found = false;

    void widen(double value)
    {
        if (!std::isfinite(value))
            return;
        low = found ? std::min(low, value) : value;
        high = found ? std::max(high, value) : value;
        found = true;
    }
};

// The first value in the shown range starts the extent whatever its Deviation, so that a range
// holding only values below a detection limit still gets a scale around them: its mean, or the
// smaller and larger of its minimum and maximum where the track draws more than the means.
// Results that could not be computed hold no number and start nothing.
void startExtent(Extent& extent, const TTrackValue& value, std::uint8_t lineStyle)
{
    const TResult& r = value.Result;
    if (lineStyle == kLineStyleLine || lineStyle == kLineStyleMarks) {
        if ((value.NotComputed & kNotComputedMean) == 0)
            extent.widen(r.MeanValue);
        return;
    }
    if ((value.NotComputed & kNotComputedMinimum) == 0)
        extent.widen(r.Minimum);
    if ((value.NotComputed & kNotComputedMaximum) == 0)
        extent.widen(r.Maximum);
}

// What one value adds to the scale of its track: its mean, with its error bars or its minimum
// and maximum where the track draws them. A value below a detection limit (Deviation -1) and a
// value whose results could not be computed add nothing.
void widenByValue(Extent& extent, const TTrackValue& value, std::uint8_t lineStyle,
                  TDeviationScale deviationScale)
{
    const TResult& r = value.Result;
    if (r.Deviation == -1 || (value.NotComputed & kNotComputedMean) != 0)
        return;
    extent.widen(r.MeanValue);
    if (lineStyle == kLineStyleErrorBars) {
        const double bar = std::fabs(r.MeanValue * RelativeUncertainty(r, deviationScale));
        extent.widen(r.MeanValue - bar);
        extent.widen(r.MeanValue + bar);
    } else if (lineStyle == kLineStyleMinMax) {
        // A minimum or maximum that could not be computed is drawn as a gap, so its stored
        // stand-in must not stretch the scale either.
        if ((value.NotComputed & kNotComputedMinimum) == 0)
            extent.widen(r.Minimum);
        if ((value.NotComputed & kNotComputedMaximum) == 0)
            extent.widen(r.Maximum);
    }
}

// Calls `use` with every value of the holder's track inside [start, end]. The gap-free parts
// lie in time order, so a narrow range reads only its own values rather than the whole track.
template <typename Use>
void forValuesInRange(TTrackHolder& holder, TDateTime start, TDateTime end, Use&& use)
{
    for (const RTimeRange& part : holder.getTrackParts()) {
        if (std::min(part.StartDate, part.EndDate) > end ||
            std::max(part.StartDate, part.EndDate) < start)
            continue;
        auto first = part.values.begin();
        if (part.StartDate <= part.EndDate) // a part whose times run backwards is read whole
            first = std::lower_bound(
                part.values.begin(), part.values.end(), start,
                [](const PTrackValue value, TDateTime t) { return value->TimeStamp < t; });
        for (auto it = first; it != part.values.end(); ++it) {
            const TTrackValue& value = **it;
            if (value.TimeStamp >= start && value.TimeStamp <= end)
                use(value);
            else if (part.StartDate <= part.EndDate && value.TimeStamp > end)
                break;
        }
    }
}

} // namespace

const TTrackList& TDiagramInteraction::tracks() const
{
    static const TTrackList empty;
    return state_.content.Tracks ? *state_.content.Tracks : empty;
}

void TDiagramInteraction::TakeDataSet()
{
    const TTimeSpan data = DataTimeRange(tracks());
    MinDate = data.start;
    MaxDate = data.end;
    const TTimeSpan global = GlobalTimeRange(tracks());
    GlobalStartTime = global.start;
    GlobalEndTime = global.end;
    state_.SelectedStartTime = GlobalStartTime;
    state_.SelectedEndTime = GlobalEndTime;
    state_.ClickedIndex = 0;
    state_.SelectedLine = -1;
    SelectedTrackIndex = 0;
    lastSelected = 0;
}

bool TDiagramInteraction::isChecked(int line) const
{
    return line >= 0 && line < lineCount() && state_.views[static_cast<std::size_t>(line)].Visible;
}

int TDiagramInteraction::FirstCheckedLine() const
{
    for (int line = 0; line < lineCount(); ++line) {
        if (isChecked(line))
            return line;
    }
    return -1;
}

std::optional<int> TDiagramInteraction::SelectCursor(int clicked)
{
    if (clicked < 0 || clicked >= lineCount())
        return std::nullopt;
    state_.ClickedIndex = clicked;
    if (lastSelected == clicked || lastSelected == -1)
        return std::nullopt;
    int found = -1;
    if (isChecked(clicked)) {
        found = clicked;
    } else {
        const int step = lastSelected < clicked ? 1 : -1;
        const int count = lineCount();
        for (int i = 1; i < count && found < 0; ++i) {
            const int line = ((clicked + step * i) % count + count) % count;
            if (isChecked(line))
                found = line;
        }
    }
    if (found < 0)
        return std::nullopt; // every track hidden: the selection stays
    SelectTrack(found);
    state_.ClickedIndex = clicked; // the clicked line stays the reference
    return found;
}

void TDiagramInteraction::SelectTrack(int line)
{
    if (line < 0 || line >= lineCount())
        return;
    lastSelected = line;
    SelectedTrackIndex = line;
    state_.SelectedLine = line;
    state_.ClickedIndex = line;
}

int TDiagramInteraction::ChangeVisibility(int line, bool checked)
{
    if (line < 0 || line >= lineCount())
        return lastSelected;
    TTrackView& view = state_.views[static_cast<std::size_t>(line)];
    int selected = line;
    if (checked) {
        view.Visible = true;
        AutoScaleTracks();
    } else {
        view.Visible = false;
        const int first = FirstCheckedLine();
        if (first < 0)
            view.Visible = true; // the last shown track stays
        else
            selected = first;
    }
    SelectTrack(selected);
    return selected;
}

void TDiagramInteraction::SetLinesVisible(int keptLine)
{
    for (int line = 0; line < lineCount(); ++line)
        state_.views[static_cast<std::size_t>(line)].Visible = keptLine < 0 || line == keptLine;
    AutoScaleTracks();
}

void TDiagramInteraction::ApplyRange(TDateTime start, TDateTime end)
{
    if (end < start)
        std::swap(start, end);
    state_.SelectedStartTime = start;
    state_.SelectedEndTime = end;
    AutoScaleTracks();
}

int TDiagramInteraction::SelectedTrackParts()
{
    const auto line = static_cast<std::size_t>(SelectedTrackIndex);
    if (SelectedTrackIndex < 0 || line >= state_.holders.size() || !state_.holders[line])
        return 0;
    return static_cast<int>(state_.holders[line]->getTrackParts().size());
}

std::optional<TTimeSpan> TDiagramInteraction::TimeBarRange(int position)
{
    if (position == 0)
        return TTimeSpan{MinDate, MaxDate, true};
    const auto line = static_cast<std::size_t>(SelectedTrackIndex);
    if (position < 0 || SelectedTrackIndex < 0 || line >= state_.holders.size() ||
        !state_.holders[line])
        return std::nullopt;
    const std::vector<RTimeRange>& parts = state_.holders[line]->getTrackParts();
    if (static_cast<std::size_t>(position) > parts.size())
        return std::nullopt;
    const RTimeRange& part = parts[static_cast<std::size_t>(position - 1)];
    // Kept inside the data of all tracks: a part of another track than the first may lie
    // outside the first track's times, and the range must still show it.
    const TDateTime start = std::max(std::min(part.StartDate, part.EndDate), MinDate);
    const TDateTime end = std::min(std::max(part.StartDate, part.EndDate), MaxDate);
    return TTimeSpan{start, end, true};
}

bool TDiagramInteraction::InsidePlot(const TDiagramRect& plot, int X, int Y)
{
    return plot.left < X && X < plot.right && plot.top < Y && Y < plot.bottom;
}

TDateTime TDiagramInteraction::TimeAtX(const TDiagramRect& plot, int X) const
{
    const TDateTime span =
        std::max(std::fabs(state_.SelectedEndTime - state_.SelectedStartTime), kTrackGapTolerance);
    if (plot.width() <= 0)
        return state_.SelectedStartTime;
    const double offset = static_cast<double>(X - plot.left) * span / plot.width();
    return state_.SelectedStartTime + static_cast<double>(Round(offset * 1e6)) / 1e6;
}

std::optional<TTimeSpan> TDiagramInteraction::RightClickRange(TDateTime t) const
{
    if (t == CursorTimeStamp)
        return std::nullopt;
    const TDateTime low = std::min(t, CursorTimeStamp);
    const TDateTime high = std::max(t, CursorTimeStamp);
    return TTimeSpan{std::max(low, MinDate), std::min(high, MaxDate), true};
}

std::optional<TTrackValue> TDiagramInteraction::ValueToOpen(const TTrackPlotInput& placed, int X,
                                                            int Y)
{
    const auto index = static_cast<std::size_t>(SelectedTrackIndex);
    const TTrackList& list = tracks();
    if (SelectedTrackIndex < 0 || index >= list.size())
        return std::nullopt;
    if (isChecked(SelectedTrackIndex) && index < state_.holders.size() && state_.holders[index]) {
        if (const TTrackValue* drawn =
                NearestPlottedValue(*state_.holders[index], placed, X, Y, kPickRadius))
            return *drawn;
    }
    TTrackValue value;
    if (!FindTrackValueAtOrAfter(list[index].get(), TimeAtX(placed.space, X), value))
        return std::nullopt;
    return value;
}

void TDiagramInteraction::AutoScaleTracks()
{
    const TTrackList& list = tracks();
    const std::size_t count = std::min(list.size(), state_.views.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TTrack& track = *list[i];
        TTrackView& view = state_.views[i];
        if (!track.Style.AutoScale) {
            view.ScaleMinimum = track.Style.ScaleMinimum;
            view.ScaleMaximum = track.Style.ScaleMaximum;
            continue;
        }
        if (!view.Visible)
            continue;
        const TDeviationScale deviationScale = TrackDeviationScale(state_.content, track);
        Extent extent;
        const auto widen = [&](const TTrackValue& value) {
            if (!extent.found)
                startExtent(extent, value, track.Style.LineStyle);
            widenByValue(extent, value, track.Style.LineStyle, deviationScale);
        };
        if (i < state_.holders.size() && state_.holders[i]) {
            forValuesInRange(*state_.holders[i], state_.SelectedStartTime, state_.SelectedEndTime,
                             widen);
        } else {
            for (const TTrackValue& value : track.Values) {
                if (value.TimeStamp >= state_.SelectedStartTime &&
                    value.TimeStamp <= state_.SelectedEndTime)
                    widen(value);
            }
        }
        if (extent.found) {
            view.ScaleMinimum = extent.low;
            view.ScaleMaximum = extent.high;
        }
    }
}

RSettings TDiagramInteraction::ViewSettingsOrDefault(const RSettings& stored)
{
    if (stored.Valid)
        return stored;
    return RSettings{true, true, true, false};
}
