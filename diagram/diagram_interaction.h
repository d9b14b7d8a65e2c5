#pragma once
// What the user does with the time diagram, without a window: which track line a click selects,
// which track a check mark may hide, the shown range from the pickers, the time bar and the
// mouse, the time under the mouse, the value scales that follow the range, and the view settings
// a data set starts with. The panel applies the results to its controls and redraws.

#include "diagram/diagram_range.h"
#include "diagram/diagram_renderer.h"

#include <optional>

class TDiagramInteraction
{
public:
    explicit TDiagramInteraction(TDiagramState& state) : state_(state) {}

    // Earliest and latest value over all tracks, the first track's single instant widened by a
    // minute on each side (the range a data set is first shown with).
    TDateTime GlobalStartTime = 0;
    TDateTime GlobalEndTime = 0;
    // Earliest and latest value over all tracks, unwidened (the range shortcuts).
    TDateTime MinDate = 0;
    TDateTime MaxDate = 0;
    // The time mark of a left click; 0 before the first one.
    TDateTime CursorTimeStamp = 0;
    // The selected list line and the track it shows.
    int lastSelected = 0;
    int SelectedTrackIndex = 0;

    // A new data set in the state: ranges from its tracks, the whole range selected, the first
    // line selected and the reference scale the first track's.
    void TakeDataSet();

    int lineCount() const { return static_cast<int>(state_.views.size()); }
    bool isChecked(int line) const;
    // The first checked line; -1 when every track is hidden.
    int FirstCheckedLine() const;

    // A click on list line `clicked`: it becomes the reference track of the value grid and the
    // read-out. Returns the line to select, or nothing when the selection stays. An unchecked
    // line hands the selection on to the next checked line in the direction of the click,
    // wrapping around the list; after one round without a checked line the selection stays.
    std::optional<int> SelectCursor(int clicked);
    // Selects `line` (its track becomes the selected one).
    void SelectTrack(int line);

    // The check mark of `line` changed to `checked`. The last shown track cannot be hidden.
    // Returns the line to select; the track's resulting visibility is isChecked(line).
    int ChangeVisibility(int line, bool checked);
    // Shows every track, or only `keptLine` when it is not negative.
    void SetLinesVisible(int keptLine);

    // Shows [start, end], exchanged when reversed, with the scales following.
    void ApplyRange(TDateTime start, TDateTime end);
    // The range of the time bar at `position` of the selected line's gap-free parts: 0 the whole
    // data, p the p-th part; nothing when there is no such part.
    std::optional<TTimeSpan> TimeBarRange(int position);
    // Number of gap-free parts of the selected track (the time bar offers them when more than
    // one and the track is shown).
    int SelectedTrackParts();

    // Inside the plot of the last drawing (edges excluded).
    static bool InsidePlot(const TDiagramRect& plot, int X, int Y);
    // The time under X on the plot of the last drawing, to a millionth of a day.
    TDateTime TimeAtX(const TDiagramRect& plot, int X) const;
    // A left click marks t; nothing to show.
    void MarkTime(TDateTime t) { CursorTimeStamp = t; }
    // A right click at t: the range between the mark and t, each end kept inside the data;
    // nothing when t is the mark.
    std::optional<TTimeSpan> RightClickRange(TDateTime t) const;
    // The value of the selected track that a Ctrl+click at (X, Y) opens: the one drawn nearest
    // to the click within kPickRadius pixels, else the first at or after the time under X;
    // nothing after the track's last value. `placed`: how the last drawing placed the track.
    std::optional<TTrackValue> ValueToOpen(const TTrackPlotInput& placed, int X, int Y);
    static constexpr int kPickRadius = 5;

    // Every shown track whose style scales automatically takes the extent of its values in the
    // shown range (error bars and minimum and maximum lines included); a track without a value
    // there keeps its scale. A track that does not scale automatically shows its style's scale.
    void AutoScaleTracks();

    // The stored view settings, or the defaults (both grids, light sheet) when none are stored.
    static RSettings ViewSettingsOrDefault(const RSettings& stored);

private:
    const TTrackList& tracks() const;

    TDiagramState& state_;
};
